// replace_text: a transformation program that replaces text in every text
// and dimension text of the selection.
//
// Usage: replace_text FIND REPLACE [FILE] [--drop-blocks]
//   FIND     the text to look for (not empty); every occurrence is replaced
//   REPLACE  what takes its place (may be empty)
//   FILE     the exchange file; by default JWC_TEMP.TXT beside the program
//
// What goes back: the whole selection, every entity in drawing order with its
// own attributes and polylines kept whole, the texts changed. Blocks are
// never written back by the library, so they would be lost: the program
// refuses a selection that holds any and leaves the file as the host wrote
// it, unless --drop-blocks is given. (The
// host's commands cannot express a few other entities either, and the writer
// leaves them out: lines of zero length, circles and arcs of no radius and
// the like; see docs/model.md.)
//
// Exit codes: 0 done; 1 the file could not be read or written, or blocks were
// refused; 2 bad arguments. After bad arguments, an unreadable file or
// refused blocks the exchange file stays as the host wrote it, so the host
// reads back its own records, as after Cancel. A write that fails leaves no
// half-written file: the library then removes the file, and the host finds
// no commands.
#include <JwwGaibu/JwwGaibu.h>
#include <JwwGaibu/MyFunc.h>

#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Replaces every occurrence of find in text; the number replaced.
int replaceAll(std::u16string& text, const std::u16string& find, const std::u16string& replacement)
{
    int count = 0;
    for (std::size_t at = text.find(find); at != std::u16string::npos; at = text.find(find, at + replacement.size())) {
        text.replace(at, find.size(), replacement);
        ++count;
    }
    return count;
}

} // namespace

int main()
{
    std::vector<std::u16string> args;
    bool dropBlocks = false;
    for (int i = 1; i <= ParamCount(); ++i) {
        if (ParamStr(i) == u"--drop-blocks")
            dropBlocks = true;
        else
            args.push_back(ParamStr(i));
    }
    if (args.size() < 2 || args.size() > 3 || args[0].empty()) {
        std::fprintf(stderr, "usage: replace_text FIND REPLACE [FILE] [--drop-blocks]\n");
        return 2;
    }
    const std::u16string& find = args[0];
    const std::u16string& replacement = args[1];
    const std::u16string file = args.size() == 3 ? args[2] : ExchangeFilePath();

    TJGdata jg;
    if (!jg.OpenTempFile(file)) {
        std::fprintf(stderr, "replace_text: cannot read the exchange file\n");
        return 1;
    }
    if (!jg.Blocks().empty() && !dropBlocks) {
        std::fprintf(stderr,
                     "replace_text: the selection holds %zu block(s), which cannot be written back; "
                     "select without them or give --drop-blocks\n",
                     jg.Blocks().size());
        return 1;
    }

    int replaced = 0;
    jg.ForEachEntity([&](auto& e) {
        using T = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<T, TJwwEntText>)
            replaced += replaceAll(e.st, find, replacement);
        else if constexpr (std::is_same_v<T, TJwwEntDim>)
            replaced += replaceAll(e.txt.st, find, replacement);
    });

    // Forget what the reader left in the working attributes, so that the
    // first entity writes all of its attributes for the host.
    jg.S_Init();
    jg.S_EntAllp();
    if (!jg.SaveTempFile(file)) {
        std::fprintf(stderr, "replace_text: cannot write the exchange file\n");
        return 1;
    }
    std::printf("replace_text: %d replaced\n", replaced);
    return 0;
}
