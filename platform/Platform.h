// The platform layer: what the library and its programs ask of the
// operating system (files, the command line, the Esc key, the decimal
// symbol), and the text codecs that stand in for the system's where the
// system has none (code page 932 elsewhere than on Windows) or the program
// needs its own (text files as lines, UTF-8 and UTF-16). platform/win32 and
// platform/posix implement what differs between the systems; the files
// shared by both live beside this header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Files are read, encoded and written in blocks of this size; output made in
// blocks of it goes to a file without being gathered first.
inline constexpr std::size_t kFileBlock = std::size_t{1} << 18;

enum class TextEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

// The byte-order marks: the bytes that begin a text and the encoding they
// name.
struct TextMark {
    std::string_view bytes; // empty: no mark
    TextEncoding encoding = TextEncoding::Ansi;
};
inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
inline constexpr std::string_view kUtf16LEMark = "\xFF\xFE";
inline constexpr std::string_view kUtf16BEMark = "\xFE\xFF";
// The mark that a text's first bytes hold: no bytes and Ansi when none.
TextMark MarkOf(std::string_view start);

// What reading a text found besides its lines.
struct TextReadInfo {
    TextEncoding encoding = TextEncoding::Ansi;
    bool undecodable = false; // some bytes made no character (as the decoders below report)
    // No mark, yet every line is valid UTF-8 and some line holds a multi-byte
    // sequence: most likely UTF-8 saved without its mark, read as the ANSI
    // code page all the same.
    bool utf8WithoutMark = false;
    // The readers of decoded lines (ReadTextInput and those over it) also
    // give, of the lines of a UTF-8 or ANSI text, the number (from 1) of the
    // first with bytes that made no character and of the first with a byte
    // above 0x7F; 0 when there is none.
    std::int64_t firstUndecodableLine = 0;
    std::int64_t firstNonAsciiLine = 0;
};

// A source of a text's bytes, read block by block: reads up to size bytes
// into buffer and returns the count, 0 at the end, -1 on an error (as
// FileReader::read does).
using ByteSource = std::function<std::ptrdiff_t(char* buffer, std::size_t size)>;

// One line of a text read as input (ReadTextInput), valid during the call
// that hands it over.
class TextInputLine {
  public:
    std::int64_t number() const { return number_; } // from 1
    // The line decoded; bytes that made no character are the encoding's
    // replacement character.
    std::u16string_view text() const;
    // The line in UTF-8: the line's own bytes when the text is UTF-8 and
    // they are valid, else its decoded text.
    std::string_view utf8() const;
    // Some of the line's bytes made no character (lines of a UTF-8 or ANSI
    // text only).
    bool undecodable() const { return valid_ < bytes_.size(); }
    // The characters before the first byte that made no character, as far
    // as the decoder tells: exact in UTF-8, 0 in the ANSI code page (whose
    // decoder does not say where).
    std::size_t charactersBeforeUndecodable() const;

  private:
    friend class TextInput;
    std::int64_t number_ = 0;
    bool utf8Text_ = false;
    std::string_view bytes_;       // a line of a UTF-8 or ANSI text
    std::size_t valid_ = 0;        // bytes_ up to the first that made no character
    mutable bool decoded_ = false; // units_ holds the line
    mutable std::u16string_view units_;
    std::u16string* decodeInto_ = nullptr;
    std::string* encodeInto_ = nullptr;
};

// Reads a text as input, line by line: its mark detected (a text without
// one is in withoutMark, Ansi or Utf8), every line split off as
// ReadTextLines splits them, decoded, and handed to onLine. info reports as
// ReadTextLines does, with the first lines that were undecodable or not
// ASCII. Returns false, after the lines before it, when the source fails.
// The command reader and jgtool's operations take their input this one way,
// so that both say the same of a file's encoding and its bad lines.
bool ReadTextInput(const ByteSource& source, TextEncoding withoutMark, TextReadInfo& info,
                   const std::function<void(const TextInputLine&)>& onLine);
bool ReadTextInput(std::string_view bytes, TextEncoding withoutMark, TextReadInfo& info,
                   const std::function<void(const TextInputLine&)>& onLine);

// Reads a text file, decodes it by its byte-order mark (none: the ANSI code
// page) and hands every line, without its line end, to onLine (through
// ReadTextInput). Lines end at CR LF, a lone CR or a lone LF. The file is
// read in blocks, so a large file is never held whole. Returns false, without calling onLine, when the file
// cannot be opened, and false after the lines before it when a read fails
// part way.
bool ReadTextLines(std::u16string_view fileName, TextEncoding& encoding,
                   const std::function<void(std::u16string_view)>& onLine);
bool ReadTextLines(std::u16string_view fileName, TextReadInfo& info,
                   const std::function<void(std::u16string_view)>& onLine);
// The same over the bytes of a whole file held in memory; always true.
bool ReadTextBytes(std::string_view bytes, TextReadInfo& info, const std::function<void(std::u16string_view)>& onLine);

// Where a reader that parses bytes takes the lines. The lines of a UTF-8 or
// ANSI text go to bytes undecoded, in runs of whole lines, each with its line
// end (a last line without one gets an LF; platform/Lines.h splits a run);
// info.encoding says which encoding by the first call, AppendDecoded decodes
// them, and info.undecodable then covers only the UTF-16 texts. The lines of
// a UTF-16 text go to units decoded, one at a time.
struct TextLineSink {
    std::function<void(std::string_view)> bytes;
    std::function<void(std::u16string_view)> units;
};
bool ReadTextLines(std::u16string_view fileName, TextReadInfo& info, const TextLineSink& sink);
bool ReadTextBytes(std::string_view bytes, TextReadInfo& info, const TextLineSink& sink);
// Decodes UTF-8 or ANSI bytes of a line, as the readers above decode them,
// and appends them to text; false when some bytes made no character.
bool AppendDecoded(std::string_view raw, bool utf8, std::u16string& text);

// Writes every line followed by CR LF, in UTF-8 with the mark or in the ANSI
// code page without one. The file is replaced atomically: on failure the
// target is left as it was and no temporary file remains.
// unencodable, when given, receives the number of characters that the ANSI
// code page could not hold and that were written as "?".
bool WriteTextLines(std::u16string_view fileName, std::span<const std::u16string> lines, bool utf8,
                    std::int64_t* unencodable = nullptr);

// The bytes that WriteTextLines writes, block by block, without a file.
class TextLineEncoder {
  public:
    // lines must outlive the encoder.
    TextLineEncoder(std::span<const std::u16string> lines, bool utf8);
    ~TextLineEncoder();
    TextLineEncoder(const TextLineEncoder&) = delete;
    TextLineEncoder& operator=(const TextLineEncoder&) = delete;
    // Sets block to the next bytes (valid until the next call); returns
    // false with the last of them.
    bool next(std::string_view& block);
    // The characters so far that the ANSI code page could not hold and that
    // were written as "?" (one for a character outside the BMP, which is
    // written as two "?", as Windows writes it).
    std::int64_t unencodable() const;

  private:
    class Block;
    std::unique_ptr<Block> block_;
    std::span<const std::u16string> lines_;
    std::size_t next_ = 0;
    bool first_ = true;
};

// The ANSI code page: the system's on Windows, code page 932 exactly as
// Windows has it elsewhere. Bytes that make no character become the code
// page's replacement (U+30FB in code page 932); characters it cannot hold
// become "?". Decoding returns false when some bytes made no character, or
// made one that Windows refuses when it decodes strictly (0xA0 and
// 0xFD-0xFF in code page 932).
bool AppendAnsiAsUtf16(std::string_view bytes, std::u16string& out);
void AppendUtf16AsAnsi(std::u16string_view text, std::string& out);

// UTF-8 and UTF-16 conversions shared by both platforms. Invalid input
// (malformed UTF-8, lone surrogates) becomes U+FFFD; decoding returns false
// when it met any.
bool AppendUtf8AsUtf16(std::string_view bytes, std::u16string& out);
void AppendUtf16AsUtf8(std::u16string_view text, std::string& out);
// The length of the start of bytes that is valid UTF-8: the position of the
// first sequence that is not, or the size.
std::size_t ValidUtf8Length(std::string_view bytes);
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view bytes);

// Files.
// A regular file's whole content; false when it cannot be opened or read.
bool ReadFileBytes(std::u16string_view fileName, std::string& bytes);
// A regular file opened for reading block by block, so that a large file
// need not be held in memory whole.
class FileReader {
  public:
    explicit FileReader(std::u16string_view fileName);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;
    bool isOpen() const;
    // Reads up to size bytes: the count read, 0 at the end of the file, -1
    // on an error.
    std::ptrdiff_t read(char* buffer, std::size_t size);

  private:
    std::intptr_t handle_;
};
// Writes bytes into a temporary file in the target's folder and renames it
// over the target; on failure the temporary file is removed.
bool WriteFileAtomically(std::u16string_view fileName, std::string_view bytes);
// The same for bytes produced block by block: produce is called again and
// again, sets next to the next bytes (valid until its next call) and returns
// false with the last of them. An exception from produce fails the write.
bool WriteFileAtomically(std::u16string_view fileName, const std::function<bool(std::string_view& next)>& produce);
bool FileExists(std::u16string_view fileName); // a file, not a folder
bool RemoveFile(std::u16string_view fileName); // false when the system reports an error
std::u16string ExecutablePath();
// The program's command line split into arguments, the program's name
// first: on Windows the wide command line, elsewhere the arguments decoded
// from UTF-8. Empty when the system does not tell.
std::vector<std::u16string> CommandLineArguments();
// Folder part of a path, including the final separator ("" when none).
std::u16string ExtractFilePath(std::u16string_view path);
// The path with its extension replaced (or added when it has none).
std::u16string ChangeFileExt(std::u16string_view path, std::u16string_view ext);

// Keyboard and regional settings.
bool IsEscKeyDown();
char16_t DecimalSymbol();
// Whether the user's language is Japanese: on Windows the user's interface
// language; elsewhere the first of LC_ALL, LC_MESSAGES and LANG that is set
// begins with "ja".
bool UserLanguageIsJapanese();

// UTF-8 on a standard stream (stdout or stderr). A Windows console gets
// the characters themselves, whatever its code page (data that is not
// UTF-8 is read in the ANSI code page: the commands of an exchange file in
// it). Sent to a file or a
// pipe on Windows, data (JSON, commands, pictures) goes as its bytes, and
// text for people (messages, reports, help) in the console's code page
// (chcp; 932 on Japanese Windows), or the ANSI code page where there is no
// console, as the command prompt and scripts read it: a character that the
// code page cannot hold becomes "?". Elsewhere both go as they are. False
// when they could not all be written.
enum class StreamContent { Data, Text };
bool WriteStandard(std::FILE* stream, std::string_view utf8, StreamContent content);

} // namespace platform
