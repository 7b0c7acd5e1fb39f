// jgtool transform: one matrix from the steps of the command line, applied
// to every entity by the library and saved as write saves its commands.
#include "transform/Transform.h"

#include "common/Jgtool.h"
#include <JwwGaibu/JwwGeometry.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace jgtool {

namespace {

enum class StepKind { About, Move, Rotate, Mirror, Scale };

struct Step {
    StepKind kind;
    std::string option; // "--rotate", for the messages
    std::string value;  // as typed
};

// --about: a point, or a place that only FILE can tell.
struct Pivot {
    enum Kind { Point, Centre, IndicatedPoint } kind = Point;
    TJwwPoint at;
    int number = 0; // the indicated point
};

[[noreturn]] void badValue(const Step& s, const std::string& why)
{
    throw Failure{s.option + ": '" + s.value + "' " + why, kExitUsage};
}

// A number of a step, as typed; one outside the range of a double is no
// number either.
std::optional<double> stepNumber(std::string_view text)
{
    double value = 0;
    if (typedReal(text, value) != TypedNumber::Number)
        return std::nullopt;
    return value;
}

// The comma between two numbers, half-width or full-width, as a Japanese
// input method types it.
constexpr std::string_view kCommas[] = {",", "\uFF0C"};

std::size_t findComma(std::string_view text, std::size_t& width)
{
    std::size_t at = std::string_view::npos;
    for (const std::string_view comma : kCommas) {
        const std::size_t k = text.find(comma);
        if (k < at) {
            at = k;
            width = comma.size();
        }
    }
    return at;
}

// "X,Y"
std::optional<TJwwPoint> numberPair(std::string_view text)
{
    std::size_t width = 0, ignored = 0;
    const std::size_t comma = findComma(text, width);
    if (comma == std::string_view::npos)
        return std::nullopt;
    const std::string_view rest = text.substr(comma + width);
    if (findComma(rest, ignored) != std::string_view::npos)
        return std::nullopt;
    const std::optional<double> x = stepNumber(text.substr(0, comma)), y = stepNumber(rest);
    if (!x || !y)
        return std::nullopt;
    return TJwwPoint{*x, *y};
}

bool sameLetters(std::u16string_view text, std::u16string_view lower)
{
    if (text.size() != lower.size())
        return false;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char16_t c = text[k] >= u'A' && text[k] <= u'Z' ? char16_t(text[k] - u'A' + u'a') : text[k];
        if (c != lower[k])
            return false;
    }
    return true;
}

Pivot parsePivot(const Step& s)
{
    const std::u16string text = platform::FromUtf8(s.value);
    if (sameLetters(text, u"centre") || sameLetters(text, u"center"))
        return {Pivot::Centre, {}, 0};
    if (text.size() > 2 && sameLetters(std::u16string_view(text).substr(0, 2), u"ip")) {
        int n = 0;
        if (typedInt(std::string_view(s.value).substr(2), n) != TypedNumber::Number)
            badValue(s, "is not X,Y, centre or ipN");
        if (n < 1 || n > 99)
            throw Failure{s.option + " " + s.value + ": the indicated points are numbered 1..99", kExitUsage};
        return {Pivot::IndicatedPoint, {}, n};
    }
    const std::optional<TJwwPoint> p = numberPair(s.value);
    if (!p)
        badValue(s, "is not X,Y, centre or ipN");
    return {Pivot::Point, *p, 0};
}

TJwwPoint pivotIn(const TJGdata& jg, const Pivot& pivot, const Step& s, const std::string& file)
{
    switch (pivot.kind) {
    case Pivot::Point:
        break;
    case Pivot::Centre:
        if (jg.AreaX1 == 0 && jg.AreaY1 == 0 && jg.AreaX2 == 0 && jg.AreaY2 == 0)
            throw Failure{s.option + " " + s.value + ": " + file + " gives no selection area", kExitUsage};
        return {(jg.AreaX1 + jg.AreaX2) / 2, (jg.AreaY1 + jg.AreaY2) / 2};
    case Pivot::IndicatedPoint: {
        const auto n = static_cast<std::size_t>(pivot.number);
        if (n >= jg.IPoints.size() || !jg.IPoints[n].flg)
            throw Failure{s.option + " " + s.value + ": " + file + " gives no indicated point " +
                              std::to_string(pivot.number),
                          kExitUsage};
        return {jg.IPoints[n].x, jg.IPoints[n].y};
    }
    }
    return pivot.at;
}

// The matrix of a step other than --about, about the pivot.
TJwwMatrix stepMatrix(const Step& s, TJwwPoint pivot)
{
    const std::string_view text = s.value;
    switch (s.kind) {
    case StepKind::Move: {
        const std::optional<TJwwPoint> d = numberPair(text);
        if (!d)
            badValue(s, "is not DX,DY: two numbers with a comma between them");
        return TJwwMatrix::Move(d->x, d->y);
    }
    case StepKind::Rotate:
    case StepKind::Mirror: {
        const std::optional<double> deg = stepNumber(text);
        if (!deg)
            badValue(s, "is not a number of degrees");
        return s.kind == StepKind::Rotate ? TJwwMatrix::Rotate(*deg, pivot) : TJwwMatrix::Mirror(*deg, pivot);
    }
    case StepKind::Scale:
    case StepKind::About:
        break;
    }
    std::size_t width = 0;
    const bool two = findComma(text, width) != std::string_view::npos;
    const std::optional<double> one = two ? std::nullopt : stepNumber(text);
    const std::optional<TJwwPoint> both = two ? numberPair(text) : std::nullopt;
    if (!one && !both)
        badValue(s, "is not a factor S or two factors SX,SY");
    if ((one && *one == 0) || (both && (both->x == 0 || both->y == 0)))
        badValue(s, "would shrink the drawing to nothing, which no step can undo: give factors other than 0");
    return one ? TJwwMatrix::Scale(*one, pivot) : TJwwMatrix::Scale(both->x, both->y, pivot);
}

// One line on standard error for what a script author should know.
void note(const std::string& file, int count, const char* one, const char* many)
{
    if (count > 0)
        printNote(file + ": " + std::to_string(count) + " " + (count == 1 ? one : many));
}

} // namespace

TransformCommand::TransformCommand(CLI::App& app)
{
    command_ = app.add_subcommand("transform", "Move, rotate, mirror or scale the selection and save it as commands "
                                               "into the exchange file");
    command_->add_option("--to", to_, "The exchange file (default: JWC_TEMP.TXT in the current folder)")
        ->type_name("FILE");
    // Each occurrence takes exactly one value, so that parse_order gives the
    // steps one by one, in the order typed.
    const auto step = [this](const char* name, const char* what, const char* type) {
        return command_->add_option(name)->description(what)->type_name(type)->expected(1)->multi_option_policy(
            CLI::MultiOptionPolicy::TakeAll);
    };
    about_ = step("--about",
                  "The pivot of the steps after it: a point X,Y, centre (the centre of the selection area) or ipN "
                  "(the host's indicated point N)",
                  "X,Y|centre|ipN");
    move_ = step("--move", "Move by DX, DY mm", "DX,DY");
    rotate_ = step("--rotate", "Turn DEG degrees counter-clockwise about the pivot", "DEG");
    mirror_ = step("--mirror",
                   "Mirror about the line through the pivot at DEG degrees (90: left and right change "
                   "places, 0: up and down)",
                   "DEG");
    scale_ = step("--scale", "Scale about the pivot: by S, or by SX along x and SY along y (0 is refused)", "S|SX,SY");
    command_->add_flag("--keep-text-size", keepTextSize_,
                       "Texts keep their sizes (by default they are scaled with the drawing)");
    command_->add_flag("--upright", upright_,
                       "Texts that a rotation turns backwards or downwards read forwards again (dimension texts "
                       "always do)");
    command_->add_flag("--polylines", polylines_,
                       "Write runs of entity lines as S_EntAllp does: polylines whole, between pl and #");
    command_->add_flag("--dry-run", dryRun_, "Print the bytes that would be saved, and leave FILE as it is");
    command_->footer(
        "Reads FILE, applies the steps to every entity in the order they are given (each step may come more than "
        "once: --rotate 90 --move 100,0 turns first, then moves), writes every entity back as S_Init and S_EntAll "
        "(or S_EntAllp with --polylines) write them, and saves the commands into FILE as write saves them (in the "
        "encoding FILE was read in, atomically); the host reads them back when the program ends. --move DX,DY "
        "moves by DX, DY mm; --rotate DEG turns counter-clockwise about the pivot; --mirror DEG mirrors about the "
        "line through the pivot at DEG degrees (90: left and right change places, 0: up and down); --scale S or "
        "--scale SX,SY scales every distance from the pivot (0 is refused). The pivot is (0, 0) until --about sets "
        "it for the steps after it: X,Y a point, centre the centre of the selection area, ipN the host's "
        "indicated point N (1..99), as FILE gives them, not moved by the steps before. Numbers may be typed with "
        "full-width digits and comma (９０, －５００，３００). Arcs, ellipses and solids go exactly where the "
        "steps send them; texts follow their start point and direction, scaled unless --keep-text-size; "
        "dimension texts stay readable and a measured length becomes the new length. Blocks cannot be written "
        "back: how many were left out is said on standard error, as are circles that became elliptic arcs and "
        "texts fitted to two different scales. Exit codes: 0 done; 1 FILE could not be written (as with "
        "write, no half-written file is left); 2 a bad value, a pivot FILE cannot give "
        "(no selection area, an indicated point not given) or an unreadable FILE, with one line on standard error "
        "and FILE left as it was.");
}

int TransformCommand::run() const
{
    const std::map<const CLI::Option*, StepKind> kinds = {{about_, StepKind::About},
                                                          {move_, StepKind::Move},
                                                          {rotate_, StepKind::Rotate},
                                                          {mirror_, StepKind::Mirror},
                                                          {scale_, StepKind::Scale}};
    std::map<const CLI::Option*, std::size_t> used;
    std::vector<Step> steps;
    for (const CLI::Option* o : command_->parse_order()) {
        const auto kind = kinds.find(o);
        if (kind != kinds.end())
            steps.push_back({kind->second, "--" + o->get_lnames().front(), o->results().at(used[o]++)});
    }

    // Every value is checked before FILE is read, so that a typing mistake
    // is named first.
    std::vector<std::optional<Pivot>> pivots(steps.size());
    bool anyStep = false;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        if (steps[k].kind == StepKind::About) {
            pivots[k] = parsePivot(steps[k]);
            const auto next = steps.begin() + static_cast<std::ptrdiff_t>(k) + 1;
            if (std::none_of(next, steps.end(), [](const Step& s) { return s.kind != StepKind::About; }))
                throw Failure{steps[k].option + " " + steps[k].value +
                                  ": no step follows it (--about sets the pivot of the steps after it)",
                              kExitUsage};
        } else {
            anyStep = true;
            stepMatrix(steps[k], {});
        }
    }
    if (!anyStep)
        throw Failure{"transform: no step given: --move DX,DY, --rotate DEG, --mirror DEG or --scale S "
                      "(see jgtool transform --help)",
                      kExitUsage};
    if (to_.empty())
        throw Failure{"--to: the file name is empty", kExitUsage};

    TJGdata jg;
    loadExchangeFile(to_, jg);
    TJwwMatrix m = TJwwMatrix::Identity();
    TJwwPoint pivot;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        if (pivots[k])
            pivot = pivotIn(jg, *pivots[k], steps[k], to_);
        else
            m = m.Then(stepMatrix(steps[k], pivot));
    }
    if (!m.Inverse())
        throw Failure{"the steps together scale beyond what a number holds, or to nothing: " + to_ + " left as it is",
                      kExitUsage};

    TJwwTransformOptions options;
    options.KeepTextSize = keepTextSize_;
    options.UprightTexts = upright_;
    const TJwwTransformReport report = TransformEntities(jg, m, options);
    if (!report.Complete)
        throw Failure{"not enough memory to turn the circles into elliptic arcs: " + to_ + " left as it is",
                      kExitOutput};
    jg.S_Init();
    if (polylines_)
        jg.S_EntAllp();
    else
        jg.S_EntAll();

    saveCommands(jg, to_, dryRun_);
    note(to_, report.BlocksLeftOut, "block insertion left out: no command writes a block back",
         "block insertions left out: no command writes a block back");
    note(to_, report.CirclesToArcs, "circle became an elliptic arc under two different scales",
         "circles became elliptic arcs under two different scales");
    note(to_, report.TextsFitted, "text fitted to two different scales, on the same base with the same area",
         "texts fitted to two different scales, each on the same base with the same area");
    note(to_, report.MarksKept, "mark keeps the size and shape of its symbol: only its position and angle follow",
         "marks keep the size and shape of their symbols: only their positions and angles follow");
    return 0;
}

Command addTransformCommand(CLI::App& app)
{
    auto command = std::make_shared<const TransformCommand>(app);
    return {command->app(), [command] { return command->run(); }};
}

} // namespace jgtool
