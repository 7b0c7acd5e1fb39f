// The operations of "write": the table of published operations with their
// parameters, the plain and the JSON form of a line, and the entity runs.
#include "write/Script.h"

#include "common/Jgtool.h"
#include "write/Operations.h"

#include "exchange/Fields.h"
#include "platform/Platform.h"

#include <array>
#include <utility>

namespace jgtool {

using jww::fields::describe;
using jww::fields::kindCodeOf;

namespace {

// Numbers from text: whole numbers in the range of an int, reals in the
// range of a double. Empty on success, else the reason.
Said parseInt(std::string_view text, int& value)
{
    // Out of range and not a number are told apart, so that someone who typed 99999999999 does not
    // read that it is no number. The NotNumber case leaves the switch for the last return, which
    // gives every path a result.
    switch (typedInt(text, value)) {
    case TypedNumber::Number:
        return {};
    case TypedNumber::OutOfRange:
        return say(Text::WriteIntOutOfRange, text);
    case TypedNumber::NotNumber:
        break;
    }
    return say(Text::WriteIntExpected, text);
}

// Besides reading real values, this serves readPlainEntity as a mere check of the box values,
// whose numbers are then dropped.
Said parseReal(std::string_view text, double& value)
{
    switch (typedReal(text, value)) {
    case TypedNumber::Number:
        return {};
    case TypedNumber::OutOfRange:
        return say(Text::WriteRealOutOfRange, text);
    case TypedNumber::NotNumber:
        break;
    }
    return say(Text::WriteRealExpected, text);
}

// A value of a plain line, or a JSON member of that name, as a number of
// the kind asked for. Empty on success, else the reason.
template <class N> Said tokenNumber(const Script::Token& t, N& value)
{
    // Quotes mark a text, so "12" in quotes is refused as a number even though its characters are
    // digits. The reverse is allowed: a text may stand without quotes.
    if (t.quoted)
        return say(Text::WriteNumberNotQuoted);
    // The choice is made at compile time because only one of the two calls compiles for a given N:
    // parseInt wants an int&, parseReal a double&.
    if constexpr (std::is_same_v<N, int>)
        return parseInt(t.text, value);
    else
        return parseReal(t.text, value);
}

// The parser has already classed the number, so for an int both 1.0 and 1e3 are refused as not
// whole before parseInt sees them. A whole number is accepted for a real. The name serves only the
// message.
template <class N> Said nodeNumber(const JsonNode& n, std::string_view name, N& value)
{
    constexpr bool whole = std::is_same_v<N, int>;
    if (n.type != JsonNode::Type::Number || (whole && !n.integral))
        return say(whole ? Text::WriteMustBeWhole : Text::WriteMustBeNumber, name);
    if constexpr (whole)
        return parseInt(n.text, value);
    else
        return parseReal(n.text, value);
}

std::u16string toText(std::string_view utf8)
{
    return platform::FromUtf8(utf8);
}

// Counts a record's fields, nested ones included.
struct FieldCounter {
    int n = 0;
    template <class F> void field(std::string_view, F&) { ++n; }
    // A nested record adds its own fields and nothing for itself: two plain fields and a nested
    // record of three make 5. PlainFieldReader consumes tokens in just the same way, so the count
    // and the reading agree.
    template <class R, class D> void nested(std::string_view, R& r, D d) { d(*this, r); }
};

// The number comes from running the record's own description over an empty record. A field added
// to the description is thus counted at once, with no constant to keep in step.
template <class Record> int fieldCount()
{
    Record r{};
    FieldCounter c;
    describe(c, r);
    return c.n;
}

// A text's box, as "read" prints it after the text's fields: derived from
// them, so it is taken and ignored, as long as it has the form "read" gives
// it (four corners [x, y], a coordinate that is not finite as null).
constexpr std::string_view kBox = "box";
// On a plain line the box is flat: 4 corners of 2 coordinates each make 8 separate values.
constexpr int kBoxValues = 8;

// Only the form is judged, not whether the box fits the text. [[0,0],[1,0],[1,1],[0,1]] passes,
// and so does a corner [null,null]; three corners, or a corner with three coordinates, fail.
bool isBox(const JsonLine& json, int m)
{
    const JsonNode& box = json.node(m);
    if (box.type != JsonNode::Type::Array || box.children != 4)
        return false;
    for (int c = box.firstChild; c >= 0; c = json.node(c).next) {
        const JsonNode& corner = json.node(c);
        if (corner.type != JsonNode::Type::Array || corner.children != 2)
            return false;
        for (int v = corner.firstChild; v >= 0; v = json.node(v).next) {
            const JsonNode::Type t = json.node(v).type;
            if (t != JsonNode::Type::Number && t != JsonNode::Type::Null)
                return false;
        }
    }
    return true;
}

// Reads a record's fields from the members of a JSON object.
struct JsonFieldReader {
    JsonFieldReader(const JsonLine& j, int o) : json(j), object(o) {}
    const JsonLine& json;
    int object;
    std::size_t errorOffset = 0;
    Said error;
    // Kept so that checkUnknown can tell which member is the stray one. asked goes on counting
    // beyond the size of this array, which is why find tests the index before it stores a name.
    std::array<std::string_view, 16> names{}; // the fields asked for
    int asked = 0;
    // Given to the next search as a hint. When the members come in the order of the description,
    // each one is found right after the last, without a search through the object.
    int previous = -1; // the member found last

    // An empty text means no error so far. describe cannot be stopped halfway, so after the first
    // error find answers -1 and the remaining fields pass without effect; the first error is the
    // one reported.
    bool ok() const { return error.text.empty(); }
    int find(std::string_view name)
    {
        if (!ok())
            return -1;
        if (asked < static_cast<int>(names.size()))
            names[static_cast<std::size_t>(asked)] = name;
        ++asked;
        const int m = json.member(object, name, previous);
        if (m < 0) {
            // A member that is not there has no position, so the complaint points at the start of
            // the object that lacks it.
            errorOffset = json.node(object).offset;
            error = say(Text::WriteMemberMissing, name);
        }
        previous = m;
        return m;
    }
    // Member m, of that name, is not of the form that text asks for.
    void wrong(int m, std::string_view name, Text text)
    {
        errorOffset = json.node(m).offset;
        error = say(text, name);
    }
    template <class N> void number(std::string_view name, N& value)
    {
        const int m = find(name);
        if (m < 0)
            return;
        Said why = nodeNumber(json.node(m), name, value);
        if (!why.text.empty())
            errorOffset = json.node(m).offset, error = std::move(why);
    }
    void field(std::string_view name, int& value) { number(name, value); }
    void field(std::string_view name, double& value) { number(name, value); }
    void field(std::string_view name, std::u16string& value)
    {
        const int m = find(name);
        if (m < 0)
            return;
        const JsonNode& n = json.node(m);
        if (n.type != JsonNode::Type::String)
            return wrong(m, name, Text::WriteMustBeText);
        // The conversion appends, so whatever the value held before has to go first.
        value.clear();
        platform::AppendUtf8AsUtf16(n.text, value);
    }
    // A nested record is an object of its own, so it gets its own reader: member names, their
    // count and the search hint all belong to one object. For the outer reader it counts as a
    // single member, the one found here.
    template <class Rec, class D> void nested(std::string_view name, Rec& record, D describer)
    {
        const int m = find(name);
        if (m < 0)
            return;
        if (json.node(m).type != JsonNode::Type::Object)
            return wrong(m, name, Text::WriteMustBeObject);
        JsonFieldReader inner{json, m};
        describer(inner, record);
        if constexpr (std::is_same_v<Rec, TJwwEntText>) {
            inner.checkBox();
            if (inner.ok())
                inner.checkUnknown({kBox});
        } else if (inner.ok()) {
            inner.checkUnknown({});
        }
        // Offsets count from the start of the line at every depth, so the inner one is passed on
        // unchanged.
        if (!inner.ok())
            errorOffset = inner.errorOffset, error = std::move(inner.error);
    }
    // The box is optional, so it is looked up directly and not through find, which would report
    // its absence as an error and count it as a field asked for.
    void checkBox()
    {
        const int m = ok() ? json.member(object, kBox, previous) : -1;
        if (m >= 0 && !isBox(json, m))
            wrong(m, kBox, Text::WriteMustBeBox);
    }
    // Every member must be a field asked for (each was found: names are
    // unique in an object, so equal counts settle it) or one of also.
    void checkUnknown(std::initializer_list<std::string_view> also)
    {
        // Call this only while ok() holds, since the count assumes that each field was found. With
        // 5 fields, "kind" and "yn" present and "index" absent, 7 members are expected. An object
        // of 7 is accepted without comparing names against the fields; one of 8 holds a stray
        // member, which the loop below looks for.
        int expected = asked;
        for (std::string_view a : also)
            expected += json.member(object, a) >= 0 ? 1 : 0;
        if (json.node(object).children == expected)
            return;
        for (int k = json.node(object).firstChild; k >= 0; k = json.node(k).next) {
            const std::string_view key = json.node(k).key;
            bool known = false;
            for (std::string_view a : also)
                known = known || key == a;
            for (int a = 0; a < asked && a < static_cast<int>(names.size()); ++a)
                known = known || key == names[static_cast<std::size_t>(a)];
            if (!known) {
                errorOffset = json.node(k).keyOffset;
                error = say(Text::WriteUnknownMember, key);
                return;
            }
        }
    }
};

} // namespace

Script::Script(TJGdata& jg, bool polylines, const WriteObserver* observer)
    : jg_(jg), polylines_(polylines), observer_(observer)
{
}

void Script::carryOut(const Operation& op, const Args& args)
{
    // Entities read before this line are still waiting in run_. They must be handed over first, or
    // the operation would overtake them and the script's order would be lost.
    flushRun();
    // Both the observer and its callback may be absent. It is told before the call, so it hears of
    // the operation while the drawing is still as it was.
    if (observer_ && observer_->operation)
        observer_->operation(op, args);
    op.call(jg_, args);
}

// The result is false in each case, so that a caller can record the error and leave in one
// statement, "return fail(...)". The offset counts bytes from the start of the line.
bool Script::fail(std::size_t offset, Said reason)
{
    errorOffset = offset;
    error = std::move(reason);
    return false;
}

bool Script::line(std::string_view text)
{
    std::size_t at = 0;
    // The blanks are skipped only to see which form the line has. The readers get the whole text,
    // so their offsets still count from its first byte.
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    if (at == text.size())
        return true; // a blank line
    return text[at] == '{' ? jsonLine(text) : plainLine(text);
}

bool Script::tokenize(std::string_view text)
{
    tokens_.clear();
    unquoted_.clear();
    // The reserved size is enough because each character added uses up at least one of the line.
    // The buffer therefore never moves while tokens_ holds views into it.
    unquoted_.reserve(text.size()); // views into it stay valid
    std::size_t at = 0;
    auto blank = [&](std::size_t k) { return text[k] == ' ' || text[k] == '\t'; };
    while (true) {
        while (at < text.size() && blank(at))
            ++at;
        if (at >= text.size())
            return true;
        const std::size_t start = at;
        if (text[at] != '"') {
            while (at < text.size() && !blank(at)) {
                // A quote may only open a value: ab"c is refused at the quote, not taken
                // literally.
                if (text[at] == '"')
                    return fail(at, say(Text::WriteQuoteInsideValue));
                ++at;
            }
            // An unquoted token is a view of the line itself, so the tokens are good only as long
            // as the caller's text is.
            tokens_.push_back({start, text.substr(start, at - start), false, at});
            continue;
        }
        // All quoted texts of a line share one buffer; this marks where the present one begins.
        const std::size_t from = unquoted_.size();
        ++at;
        while (true) {
            // The complaint points at the opening quote, not at the end of the line where the
            // missing one was noticed.
            if (at >= text.size())
                return fail(start, say(Text::WriteUnclosedText));
            if (text[at] == '"') {
                // Inside quotes, two quotes stand for one: "a ""b""" is read as a "b". The pair ""
                // alone is an empty text, because its first quote has already been consumed as the
                // opening one.
                if (at + 1 < text.size() && text[at + 1] == '"') {
                    unquoted_ += '"';
                    at += 2;
                    continue;
                }
                ++at;
                break;
            }
            unquoted_ += text[at++];
        }
        // A closing quote must be followed by a blank or the end of the line, so "a"b is refused
        // and not split into two values.
        if (at < text.size() && !blank(at))
            return fail(at, say(Text::WriteBlankAfterQuote));
        // substr runs to the end of the buffer, which is the end of this text only because the
        // view is taken before the next token adds to it.
        tokens_.push_back({start, std::string_view(unquoted_).substr(from), true, at});
    }
}

namespace {

// Reads a record's fields from the values of a plain line, in order.
struct PlainFieldReader {
    explicit PlainFieldReader(const std::vector<Script::Token>& t) : tokens(t) {}
    const std::vector<Script::Token>& tokens;
    // Token 0 is the entity's kind, so the values begin at 1.
    std::size_t next = 1;
    std::size_t errorOffset = 0;
    Said error;
    bool missing = false;

    const Script::Token* take()
    {
        // After an error, or when the tokens run out, each further field gets null and keeps its
        // value, so the description runs to its end without harm and the first error stands.
        if (!error.text.empty() || missing)
            return nullptr;
        if (next >= tokens.size()) {
            missing = true;
            return nullptr;
        }
        return &tokens[next++];
    }
    template <class N> void number(N& value)
    {
        const Script::Token* t = take();
        if (!t)
            return;
        Said why = tokenNumber(*t, value);
        if (!why.text.empty())
            errorOffset = t->offset, error = std::move(why);
    }
    void field(std::string_view, int& value) { number(value); }
    void field(std::string_view, double& value) { number(value); }
    void field(std::string_view, std::u16string& value)
    {
        if (const Script::Token* t = take())
            value = toText(t->text);
    }
    // The same reader goes on into the nested record, so its fields simply follow the outer ones
    // on the line, with no mark between them.
    template <class R, class D> void nested(std::string_view, R& r, D d) { d(*this, r); }
};

} // namespace

template <class Record> bool Script::readPlainEntity(Record& e, std::string_view kind)
{
    // A text's box, and a dimension's, closes the line as read --tsv prints it.
    constexpr bool boxed = std::is_same_v<Record, TJwwEntText> || std::is_same_v<Record, TJwwEntDim>;
    const int expected = fieldCount<Record>();
    const int given = static_cast<int>(tokens_.size()) - 1;
    // A record with a box allows two counts and nothing between them. With 10 fields, 10 and 18
    // values pass, while 12 are refused.
    if (given != expected && !(boxed && given == expected + kBoxValues)) {
        const int most = boxed ? expected + kBoxValues : expected;
        // With too many values the error points at the first surplus one: if 18 is the most, 19
        // given makes it tokens_[19]. Otherwise it points behind the last token, where values are
        // lacking.
        const std::size_t at = given > most ? tokens_[static_cast<std::size_t>(most) + 1].offset : tokens_.back().end;
        if (boxed)
            return fail(at, say(Text::WriteEntityValuesBoxed, kind, std::to_string(expected),
                                std::to_string(expected + kBoxValues), std::to_string(given)));
        return fail(at, say(Text::WriteEntityValues, kind, std::to_string(expected), std::to_string(given)));
    }
    PlainFieldReader reader(tokens_);
    describe(reader, e);
    if (!reader.error.text.empty())
        return fail(reader.errorOffset, std::move(reader.error));
    // What remains is the box, if there is one; without it the loop does not run. Its values are
    // checked to be numbers, or null for a coordinate that is not finite, and then dropped.
    for (std::size_t k = static_cast<std::size_t>(expected) + 1; k < tokens_.size(); ++k) {
        const Token& t = tokens_[k];
        double ignored = 0;
        if (!t.quoted && t.text == "null")
            continue;
        if (t.quoted || !parseReal(t.text, ignored).text.empty())
            return fail(t.offset, say(Text::WriteBoxNumbers, t.text));
    }
    return true;
}

template <class Record> bool Script::readJsonEntity(Record& e, int object)
{
    JsonFieldReader reader{json_, object};
    describe(reader, e);
    if constexpr (std::is_same_v<Record, TJwwEntText>) {
        reader.checkBox();
        // checkBox may have set an error, so ok() is asked again; checkUnknown would otherwise
        // replace that error with its own.
        if (reader.ok())
            reader.checkUnknown({"kind", "yn", "index", kBox});
    } else if (reader.ok()) {
        reader.checkUnknown({"kind", "yn", "index"});
    }
    if (!reader.ok())
        return fail(reader.errorOffset, std::move(reader.error));
    return true;
}

namespace {

// The entity lists of two models exchanged, with their counts and drawing
// orders.
void swapEntities(TJGdata& a, TJGdata& b)
{
    // Swapping moves the lists without copying an entity, and a second swap puts everything back.
    // Other settings of the two models stay where they are.
    std::swap(a.EntNo, b.EntNo), std::swap(a.EntN, b.EntN);
    jww::detail::ForEachKind([&](auto kind) {
        constexpr TJwwEntKind K = decltype(kind)::value;
        std::swap(jww::detail::ListOfKind<K>(a), jww::detail::ListOfKind<K>(b));
        std::swap(jww::detail::CountOfKind<K>(a), jww::detail::CountOfKind<K>(b));
    });
}

} // namespace

// This turns the kind's number into a record type: ForEachKind tries each kind as a compile-time
// constant, and the one equal to yn has its list filled. read is called with a record of that
// list's type. The record is local until it has been read, so a failed line leaves the run as it
// was.
template <class Read> bool Script::storeEntity(int yn, Read&& read)
{
    auto take = [&](auto& list, int& count) {
        typename std::remove_reference_t<decltype(list)>::value_type e{};
        if (!read(e))
            return false;
        // The run's lists hold exactly their valid elements.
        list.resize(static_cast<std::size_t>(count));
        list.push_back(std::move(e));
        run_.EntNo.resize(static_cast<std::size_t>(run_.EntN));
        // The order list grows along with the kind's list. If the kind held 2 entities, the new
        // one has index 2, is entered as {yn, 2}, and only then does the count become 3.
        run_.EntNo.push_back(TJwwEntNo{yn, count});
        ++count;
        ++run_.EntN;
        runPending_ = true;
        return true;
    };
    bool stored = false;
    jww::detail::ForEachKind([&](auto kind) {
        constexpr TJwwEntKind K = decltype(kind)::value;
        if (yn == static_cast<int>(K))
            stored = take(jww::detail::ListOfKind<K>(run_), jww::detail::CountOfKind<K>(run_));
    });
    return stored;
}

void Script::flushRun()
{
    if (!runPending_)
        return;
    // The observer must be called before the swap, while run_ still holds the new entities.
    if (observer_ && observer_->entities)
        observer_->entities(run_, polylines_);
    // S_EntAll and S_EntAllp work on the entities of the model they are called on. So jg_ borrows
    // the run's lists for the call, while run_ keeps those of jg_, and the second swap returns
    // both.
    swapEntities(jg_, run_);
    if (polylines_)
        jg_.S_EntAllp();
    else
        jg_.S_EntAll();
    swapEntities(jg_, run_);
    TJGdata empty; // takes the run's lists along when it goes
    swapEntities(run_, empty);
    runPending_ = false;
}

void Script::finish()
{
    // Entities that follow the last operation have nothing behind them to push them out, so this
    // has to be called after the last line of a script.
    flushRun();
}

bool Script::plainLine(std::string_view text)
{
    if (!tokenize(text))
        return false;
    // There is at least one token here, because line() does not pass on a blank line.
    const Token& name = tokens_.front();
    if (name.quoted)
        return fail(name.offset, say(Text::WriteLineBeginsWithName));
    if (name.text == "drawing")
        return true; // the drawing's settings, as "read --tsv" prints them
    // The code 0 means that the word names no kind of entity; the line is then taken for an
    // operation.
    if (const int yn = kindCodeOf(name.text))
        return storeEntity(yn, [&](auto& e) { return readPlainEntity(e, name.text); });

    const int given = static_cast<int>(tokens_.size()) - 1;
    const std::span<const Operation* const> named = operationsNamed(name.text);
    if (named.empty())
        return fail(name.offset, say(Text::WriteUnknownOperation, name.text));
    const Operation* op = nullptr;
    for (const Operation* o : named) {
        // The number of values decides the form. This is unambiguous because forms of one name
        // differ in it: S_Attr has 1 or 5, S_EntAll and S_EntAllp 0 or 8.
        if (valueCount(*o) == given)
            op = o;
    }
    if (!op) {
        // "S_Col takes 2 values (col mode), 1 given"
        Said forms;
        // The message lists each form of the operation. Every further form is joined to the text
        // built so far, so S_Attr shows both its one-value and its five-value form.
        for (const Operation* o : named) {
            const int n = valueCount(*o);
            // The name and the blank after it are cut off: "S_Col col mode" from position 6 is
            // "col mode". Without values there is no blank, and substr would throw for a start
            // beyond the end, hence the test of n.
            const std::string params = n > 0 ? signature(*o).substr(std::string_view(o->name).size() + 1) : "";
            const Said form = n == 0   ? say(Text::WriteFormNoValue)
                              : n == 1 ? say(Text::WriteFormOneValue, params)
                                       : say(Text::WriteFormValues, std::to_string(n), params);
            forms = forms.text.empty() ? form : say(Text::WriteFormOr, forms.text, form.text);
        }
        const Token& last = tokens_.back();
        const std::size_t at = last.end;
        return fail(at, say(Text::WriteOperationValues, name.text, forms.text, std::to_string(given)));
    }

    Args args;
    // The token index runs apart from the parameter index because the overrides take eight tokens
    // for one parameter: k goes from 1 to 9 while p is 0. It cannot leave tokens_, as the form was
    // chosen by its number of values.
    std::size_t k = 1;
    for (std::size_t p = 0; p < op->params.size(); ++p) {
        Arg& arg = args[p];
        const auto number = [&](const Token& t, auto& value) {
            Said why = tokenNumber(t, value);
            return why.text.empty() || fail(t.offset, std::move(why));
        };
        switch (op->params[p].type) {
        case ParamType::Int:
            if (!number(tokens_[k++], arg.i))
                return false;
            break;
        case ParamType::Real:
            if (!number(tokens_[k++], arg.r))
                return false;
            break;
        case ParamType::Text:
            arg.t = toText(tokens_[k++].text);
            break;
        case ParamType::Overrides:
            for (const auto& [field, member] : kOverrideFields) {
                if (!number(tokens_[k++], arg.o.*member))
                    return false;
            }
            break;
        }
    }
    // This has to wait until all values are read, since it weighs two of the overrides against
    // each other.
    if (!entAllOverridesSound(*op, args))
        return fail(tokens_.front().offset, say(Text::WriteSolidColourNeeded));
    carryOut(*op, args);
    return true;
}

bool Script::jsonLine(std::string_view text)
{
    if (!json_.parse(text))
        return fail(json_.errorOffset, std::move(json_.error));
    // This reference, like those to other nodes below, leads into json_ and holds until the next
    // line is parsed.
    const JsonNode& root = json_.node(json_.root());
    if (root.type != JsonNode::Type::Object)
        return fail(root.offset, say(Text::WriteNotAnObject));
    const int opAt = json_.member(json_.root(), "op");
    const int kindAt = json_.member(json_.root(), "kind");
    if (opAt >= 0 && kindAt >= 0)
        return fail(json_.node(kindAt).offset, say(Text::WriteOperationAndEntity));
    if (opAt < 0 && kindAt < 0)
        return fail(root.offset, say(Text::WriteNeitherOperationNorEntity));

    if (kindAt >= 0) {
        const JsonNode& kind = json_.node(kindAt);
        if (kind.type != JsonNode::Type::String)
            return fail(kind.offset, say(Text::WriteMustBeText, "kind"));
        if (kind.text == "drawing")
            return true; // the drawing's settings, as "read" prints them
        const int yn = kindCodeOf(kind.text);
        // Unlike on a plain line, an unknown kind is an error at once: the member "kind" has
        // already said that this is an entity.
        if (yn == 0)
            return fail(kind.offset, say(Text::WriteUnknownKind, kind.text));
        // "yn" may be left out, but when given it must repeat the code that "kind" stands for. The
        // order of the tests matters: value is compared only after parseInt has read it
        // successfully.
        if (const int ynAt = json_.member(json_.root(), "yn"); ynAt >= 0) {
            const JsonNode& n = json_.node(ynAt);
            int value = 0;
            if (n.type != JsonNode::Type::Number || !n.integral || !parseInt(n.text, value).text.empty() || value != yn)
                return fail(n.offset, say(Text::WriteKindCode, std::to_string(yn), kind.text));
        }
        // The index is checked for its form and then ignored; the order of the lines decides the
        // order of the entities.
        if (const int indexAt = json_.member(json_.root(), "index"); indexAt >= 0) {
            const JsonNode& n = json_.node(indexAt);
            if (n.type != JsonNode::Type::Number || !n.integral)
                return fail(n.offset, say(Text::WriteMustBeWhole, "index"));
        }
        return storeEntity(yn, [&](auto& e) { return readJsonEntity(e, json_.root()); });
    }

    const JsonNode& name = json_.node(opAt);
    if (name.type != JsonNode::Type::String)
        return fail(name.offset, say(Text::WriteOperationName));
    const std::span<const Operation* const> named = operationsNamed(name.text);
    if (named.empty())
        return fail(name.offset, say(Text::WriteUnknownOperation, name.text));
    // Of the forms with this name, the one whose first parameter is given,
    // else the one without parameters, else the first.
    const Operation* op = nullptr;
    // {"op":"S_EntAll"} takes the form without parameters, and a member "overrides" makes the
    // second form replace it. For S_Attr, "at1" selects the five-value form and "att" the other.
    for (const Operation* o : named) {
        if (o->params.empty() ? !op : json_.member(json_.root(), o->params.front().name) >= 0)
            op = o;
    }
    // With no form matched, the first one still serves to name what is wrong. S_Attr without any
    // field is thus told that it needs "att".
    if (!op)
        op = named.front();
    // Names are checked before values are looked up, so a misspelt field is reported as unknown,
    // at its own place, and not as a missing field at the start of the line.
    for (int k = root.firstChild; k >= 0; k = json_.node(k).next) {
        const std::string_view key = json_.node(k).key;
        bool known = key == "op";
        for (const Param& p : op->params)
            known = known || key == p.name;
        if (!known)
            return fail(json_.node(k).keyOffset, say(Text::WriteUnknownOperationField, key, op->name, fieldList(*op)));
    }

    Args args;
    for (std::size_t p = 0; p < op->params.size(); ++p) {
        const Param& param = op->params[p];
        const int at = json_.member(json_.root(), param.name);
        if (at < 0)
            return fail(root.offset, say(Text::WriteOperationNeeds, op->name, param.name, fieldList(*op)));
        const JsonNode& n = json_.node(at);
        Arg& arg = args[p];
        Said why;
        switch (param.type) {
        case ParamType::Int:
            why = nodeNumber(n, param.name, arg.i);
            break;
        case ParamType::Real:
            why = nodeNumber(n, param.name, arg.r);
            break;
        case ParamType::Text:
            if (n.type != JsonNode::Type::String)
                return fail(n.offset, say(Text::WriteMustBeText, param.name));
            arg.t = toText(n.text);
            break;
        case ParamType::Overrides:
            if (n.type != JsonNode::Type::Object)
                return fail(n.offset, say(Text::WriteOverridesObject));
            // The overrides may come in any order and be given in part, even as an empty object.
            // Those left out keep the value that a fresh TJwwOverrides has.
            for (int k = n.firstChild; k >= 0 && why.text.empty(); k = json_.node(k).next) {
                const JsonNode& o = json_.node(k);
                int TJwwOverrides::*member = nullptr;
                for (const auto& [field, m] : kOverrideFields) {
                    if (o.key == field)
                        member = m;
                }
                if (!member)
                    return fail(o.keyOffset, say(Text::WriteUnknownOverride, o.key));
                why = nodeNumber(o, o.key, arg.o.*member);
                // Returning here points the error at the override's own value; the common return
                // below the switch would point at the whole object.
                if (!why.text.empty())
                    return fail(o.offset, std::move(why));
            }
            break;
        }
        if (!why.text.empty())
            return fail(n.offset, std::move(why));
    }
    if (!entAllOverridesSound(*op, args))
        return fail(root.offset, say(Text::WriteSolidColourNeeded));
    carryOut(*op, args);
    return true;
}

} // namespace jgtool
