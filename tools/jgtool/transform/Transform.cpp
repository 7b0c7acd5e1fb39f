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

// Turns the options typed after "transform" into one matrix and applies it to the entities of the
// exchange file. The constructor binds the options, and run() lines them up as Steps in typed
// order. parsePivot and stepMatrix try each value before the file is loaded. After loading,
// pivotIn turns each --about into a point, stepMatrix builds the matrices of the other steps, and
// run() chains them, transforms the entities, saves and prints notes. A refused value or an
// unusable result leaves as a thrown Failure, before anything is saved.
enum class StepKind { About, Move, Rotate, Mirror, Scale };

struct Step {
    StepKind kind;
    std::string option; // "--rotate", for the messages
    std::string value;  // as typed
};

// --about: a point, or a place that only FILE can tell.
struct Pivot {
    // kind decides which field counts: at for Point, number for IndicatedPoint, neither for
    // Centre, whose place comes from the file.
    enum Kind { Point, Centre, IndicatedPoint } kind = Point;
    TJwwPoint at;
    int number = 0; // the indicated point
};

// The value of the step s, refused: text says why, with the option and
// the value as typed.
[[noreturn]] void badValue(const Step& s, Text text)
{
    throw Failure{say(text, s.option, s.value), kExitUsage};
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

// Offset of the first comma of either kind, or npos. width is set only when one is found; callers
// need it to step past the comma, as the full-width one takes three bytes in UTF-8 and the other
// one. npos is the largest value, so the first hit beats it.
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
    // A second comma makes the text no pair: "1,2,3" is refused rather than read as 1 and "2,3".
    if (findComma(rest, ignored) != std::string_view::npos)
        return std::nullopt;
    const std::optional<double> x = stepNumber(text.substr(0, comma)), y = stepNumber(rest);
    if (!x || !y)
        return std::nullopt;
    return TJwwPoint{*x, *y};
}

// Compares without regard to the case of A to Z. Only text is folded, so lower must already be in
// small letters.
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

// Tries the words first, then "ipN", then "X,Y", with letters in either case. "ip7" gives
// indicated point 7; "ip100" is refused for its range, and a bare "ip" falls through to the pair
// and is refused there. Whether the file has such a point is left to pivotIn.
Pivot parsePivot(const Step& s)
{
    const std::u16string text = platform::FromUtf8(s.value);
    if (sameLetters(text, u"centre") || sameLetters(text, u"center"))
        return {Pivot::Centre, {}, 0};
    if (text.size() > 2 && sameLetters(std::u16string_view(text).substr(0, 2), u"ip")) {
        int n = 0;
        // "ip" is two characters in UTF-16 and two bytes in UTF-8, so the same offset cuts the
        // typed value.
        if (typedInt(std::string_view(s.value).substr(2), n) != TypedNumber::Number)
            badValue(s, Text::TransformNotPivot);
        if (n < 1 || n > 99)
            throw Failure{say(Text::TransformIndicatedPointRange, s.option, s.value), kExitUsage};
        return {Pivot::IndicatedPoint, {}, n};
    }
    const std::optional<TJwwPoint> p = numberPair(s.value);
    if (!p)
        badValue(s, Text::TransformNotPivot);
    return {Pivot::Point, *p, 0};
}

// Looks the pivot up in the loaded file. A typed point passes through unchanged; the other two
// kinds throw when the file lacks what they name.
TJwwPoint pivotIn(const TJGdata& jg, const Pivot& pivot, const Step& s, const std::string& file)
{
    switch (pivot.kind) {
    case Pivot::Point:
        break;
    case Pivot::Centre:
        // Four zeros count as no area given. Otherwise the middle is the mean of the corners:
        // (10,20) and (30,60) give (20,40), whichever corner comes first.
        if (jg.AreaX1 == 0 && jg.AreaY1 == 0 && jg.AreaX2 == 0 && jg.AreaY2 == 0)
            throw Failure{say(Text::TransformNoArea, s.option, s.value, file), kExitUsage};
        return {(jg.AreaX1 + jg.AreaX2) / 2, (jg.AreaY1 + jg.AreaY2) / 2};
    case Pivot::IndicatedPoint: {
        const auto n = static_cast<std::size_t>(pivot.number);
        // The number is used as the index itself, without subtracting 1, and a slot counts only
        // when its flg is set.
        if (n >= jg.IPoints.size() || !jg.IPoints[n].flg)
            throw Failure{say(Text::TransformNoIndicatedPoint, s.option, s.value, file, std::to_string(pivot.number)),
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
            badValue(s, Text::TransformNotMove);
        return TJwwMatrix::Move(d->x, d->y);
    }
    case StepKind::Rotate:
    case StepKind::Mirror: {
        const std::optional<double> deg = stepNumber(text);
        if (!deg)
            badValue(s, Text::TransformNotDegrees);
        return s.kind == StepKind::Rotate ? TJwwMatrix::Rotate(*deg, pivot) : TJwwMatrix::Mirror(*deg, pivot);
    }
    case StepKind::Scale:
    case StepKind::About:
        break;
    }
    // Only Scale is meant to arrive here, as run() never passes an --about. A comma decides the
    // form before any number is read: "2" scales both axes by 2, "2,3" scales X by 2 and Y by 3.
    std::size_t width = 0;
    const bool two = findComma(text, width) != std::string_view::npos;
    const std::optional<double> one = two ? std::nullopt : stepNumber(text);
    const std::optional<TJwwPoint> both = two ? numberPair(text) : std::nullopt;
    if (!one && !both)
        badValue(s, Text::TransformNotFactor);
    // A factor of 0 would flatten the drawing onto a line or a point, which no matrix can undo.
    // Negative factors pass.
    if ((one && *one == 0) || (both && (both->x == 0 || both->y == 0)))
        badValue(s, Text::TransformScaleZero);
    return one ? TJwwMatrix::Scale(*one, pivot) : TJwwMatrix::Scale(both->x, both->y, pivot);
}

// One line on standard error for what a script author should know.
void note(const std::string& file, int count, Text one, Text many)
{
    if (count > 0)
        printNote(sayCount(count, one, many, file));
}

} // namespace

TransformCommand::TransformCommand(CLI::App& app)
{
    command_ = app.add_subcommand("transform", say(Text::TransformDescription));
    command_->add_option("--to", to_, say(Text::TransformToOption))->type_name("FILE");
    // Each occurrence takes exactly one value, so that parse_order gives the
    // steps one by one, in the order typed.
    const auto step = [this](const char* name, Text what, const char* type) {
        // TakeAll keeps the value of every repeat; run() relies on results() holding one value per
        // occurrence.
        return command_->add_option(name)->description(say(what))->type_name(type)->expected(1)->multi_option_policy(
            CLI::MultiOptionPolicy::TakeAll);
    };
    about_ = step("--about", Text::TransformAboutOption, "X,Y|centre|ipN");
    move_ = step("--move", Text::TransformMoveOption, "DX,DY");
    rotate_ = step("--rotate", Text::TransformRotateOption, "DEG");
    mirror_ = step("--mirror", Text::TransformMirrorOption, "DEG");
    scale_ = step("--scale", Text::TransformScaleOption, "S|SX,SY");
    command_->add_flag("--keep-text-size", keepTextSize_, say(Text::TransformKeepTextSizeOption));
    command_->add_flag("--upright", upright_, say(Text::TransformUprightOption));
    command_->add_flag("--polylines", polylines_, say(Text::TransformPolylinesOption));
    command_->add_flag("--dry-run", dryRun_, say(Text::DryRunOption));
    command_->footer(say(Text::TransformFooter));
}

int TransformCommand::run() const
{
    // Ties each option back to its kind. Options outside this map, such as --to and the flags,
    // also stand in parse_order and are passed over.
    const std::map<const CLI::Option*, StepKind> kinds = {{about_, StepKind::About},
                                                          {move_, StepKind::Move},
                                                          {rotate_, StepKind::Rotate},
                                                          {mirror_, StepKind::Mirror},
                                                          {scale_, StepKind::Scale}};
    // How many values of each option are already taken. For "--move 1,0 --rotate 90 --move 0,1"
    // the second --move finds a count of 1 and so takes results()[1], "0,1".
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
    // pivots runs parallel to steps: an entry is filled for an --about and stays empty for any
    // other step, which is how the second loop tells them apart.
    bool anyStep = false;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        if (steps[k].kind == StepKind::About) {
            pivots[k] = parsePivot(steps[k]);
            const auto next = steps.begin() + static_cast<std::ptrdiff_t>(k) + 1;
            // An --about needs some later step that is not an --about. "--move 1,1 --about 0,0" is
            // refused, while two --about before a --move pass and the second one counts.
            if (std::none_of(next, steps.end(), [](const Step& s) { return s.kind != StepKind::About; }))
                throw Failure{say(Text::TransformNothingAfterPivot, steps[k].option, steps[k].value), kExitUsage};
        } else {
            anyStep = true;
            // Called only for its refusals; the matrix is dropped, because the pivot may not be
            // known until the file is loaded.
            stepMatrix(steps[k], {});
        }
    }
    if (!anyStep)
        throw Failure{say(Text::TransformNoStep), kExitUsage};
    if (to_.empty())
        throw Failure{say(Text::EmptyFileName, "--to"), kExitUsage};

    TJGdata jg;
    loadExchangeFile(to_, jg);
    TJwwMatrix m = TJwwMatrix::Identity();
    TJwwPoint pivot;
    // A pivot holds until the next --about replaces it. It is read from jg before any entity
    // changes, so "--move 10,0 --about centre --rotate 90" turns about the centre of the area as
    // the file gives it, not as moved.
    for (std::size_t k = 0; k < steps.size(); ++k) {
        if (pivots[k])
            pivot = pivotIn(jg, *pivots[k], steps[k], to_);
        else
            m = m.Then(stepMatrix(steps[k], pivot));
    }
    // Factors that are each nonzero can still multiply out of the range of a double: 1e-200 twice
    // gives 1e-400, which becomes 0. Such a matrix is refused before it touches an entity.
    if (!m.Inverse())
        throw Failure{say(Text::TransformBeyondNumbers, to_), kExitUsage};

    TJwwTransformOptions options;
    options.KeepTextSize = keepTextSize_;
    options.UprightTexts = upright_;
    const TJwwTransformReport report = TransformEntities(jg, m, options);
    // Entities may be only partly transformed here, so the throw must come before the save.
    if (!report.Complete)
        throw Failure{say(Text::TransformOutOfMemory, to_), kExitOutput};
    jg.S_Init();
    if (polylines_)
        jg.S_EntAllp();
    else
        jg.S_EntAll();

    saveCommands(jg, to_, dryRun_);
    // The notes follow the save, so a save that throws prints none of them. A count of 0 stays
    // silent.
    note(to_, report.BlocksLeftOut, Text::TransformBlocksLeftOutOne, Text::TransformBlocksLeftOutMany);
    note(to_, report.CirclesToArcs, Text::TransformCirclesToArcsOne, Text::TransformCirclesToArcsMany);
    note(to_, report.TextsFitted, Text::TransformTextsFittedOne, Text::TransformTextsFittedMany);
    note(to_, report.MarksKept, Text::TransformMarksKeptOne, Text::TransformMarksKeptMany);
    return 0;
}

// The options hold references to members of the TransformCommand, so it has to outlive the parsing
// and stay at one address. The callback's shared pointer keeps it alive, and copies of the
// callback share the one object.
Command addTransformCommand(CLI::App& app)
{
    auto command = std::make_shared<const TransformCommand>(app);
    return {command->app(), [command] { return command->run(); }};
}

} // namespace jgtool
