// The operations of "write": one a line, as JSON or as a plain line, carried
// out on a TJGdata as a transformation program would call them.
//
//   {"op": "S_Col", "col": 3, "mode": 0}      S_Col 3 0
//   {"op": "S_Text", ..., "m": "文字列"}       S_Text 0 10 20 1 0 "文字列"
//   {"kind": "line", "att": {...}, ...}        line 0 1 2 3 1 0 0 0 0 0 100 0
//
// An operation names a published operation of TJGdata and gives its
// parameters by name (JSON) or in the order of the declaration (plain). An
// entity, as "read" prints it, is stored; the entities of a run of such
// lines are written as S_EntAll (or S_EntAllp) writes a model that holds
// just them, when the run ends. The drawing's settings line of "read" is
// accepted and changes nothing.
#pragma once

#include "write/JsonLine.h"
#include "write/Write.h"
#include <JwwGaibu/JwwGaibu.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace jgtool {

class Script {
  public:
    // polylines: runs of entities are written as S_EntAllp writes them.
    Script(TJGdata& jg, bool polylines, const WriteObserver* observer = nullptr);

    // Carries out one line of UTF-8 text without its line end. On bad
    // input returns false, with the byte offset in the line and the reason
    // (in the user's language) in errorOffset and error; what the line
    // would have done is not done.
    bool line(std::string_view text);
    // Writes the entities of a run still pending. Call it after the last line.
    void finish();

    std::size_t errorOffset = 0;
    Said error;

    // A value of a plain line: its offset, and its text, unquoted.
    struct Token {
        std::size_t offset;
        std::string_view text;
        bool quoted;
        std::size_t end; // the offset after it, closing quotation mark included
    };

  private:
    bool plainLine(std::string_view text);
    bool jsonLine(std::string_view text);
    bool tokenize(std::string_view text);
    bool fail(std::size_t offset, Said reason);
    template <class Record> bool readJsonEntity(Record& e, int object);
    template <class Record> bool readPlainEntity(Record& e, std::string_view kind);
    template <class Read> bool storeEntity(int yn, Read&& read);
    void flushRun();
    void carryOut(const Operation& op, const Args& args);

    TJGdata& jg_;
    bool polylines_;
    const WriteObserver* observer_;
    TJGdata run_; // the entities of the run not yet written
    bool runPending_ = false;
    JsonLine json_;
    std::vector<Token> tokens_;
    std::string unquoted_;
};

} // namespace jgtool
