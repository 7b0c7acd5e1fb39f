// A picture of drawings as SVG, written block by block so that a drawing
// of millions of entities never becomes one huge string.
//
// One or more panels side by side, each a drawing at the same scale and
// over the same frame, y up, fitted to the picture's width with a margin; a
// title band above each panel names it and a note under the panels says
// what the picture shows. A panel may lay one drawing in light grey under
// another in its own colours, so that a change shows where it happened.
// Texts are UTF-8 and escaped; file names and texts never leave the markup
// they are put in.
#pragma once

#include <JwwGaibu/JwwCommands.h>
#include <JwwGaibu/JwwGaibu.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace jgtool {

struct SvgPanel {
    const TJGdata* drawing = nullptr;
    std::string label;                // UTF-8, shown above the panel
    bool paper = false;               // draw the paper outline (the file gave the paper size)
    bool area = false;                // draw the selection area (the file gave it)
    bool grey = false;                // draw drawing in light grey, a background for overlay
    const TJGdata* overlay = nullptr; // drawn over drawing in its own colours
    // UTF-8, words in the middle of the panel. Initialised, so that panels
    // given by their first fields need no more.
    std::string message = {};
};

// The width that fits a browser window of 1,200 pixels with its margins
// and a scroll bar.
inline constexpr int kSvgDefaultWidth = 1160;

// What the marks of the picture mean, in the reader's language (UTF-8):
// each sentence follows the note when the picture shows its mark, and an
// empty one is left out.
struct SvgLegend {
    std::string area;  // the selection area's dashes
    std::string paper; // the paper's outline
    std::string block; // the square of a block
};

struct SvgLayout {
    int width = kSvgDefaultWidth; // of the whole picture, px
    std::string note;             // UTF-8 sentences under the panels, before the legend
    SvgLegend legend = {};
    // The texts' language puts blanks between its words and sentences
    // (English): lines break at blanks. Japanese puts none: the legend
    // follows the note without a blank, and lines break between
    // full-width characters too.
    bool spacedWords = true;
};

class SvgPicture {
  public:
    // title: UTF-8, the document's title.
    SvgPicture(std::vector<SvgPanel> panels, std::string title, SvgLayout layout = {});

    // The next block of the document in block; false, with block empty,
    // after the last. A block stays valid until the following call. Each
    // panel's drawing group carries data-map="x0 y0 scale left top": a
    // drawing's point (x, y) lies at pixel (x0 + (x - left) * scale, y0 +
    // (top - y) * scale) of the picture.
    bool next(std::string_view& block);

  private:
    struct Fit {
        double minX = 0, maxY = 0, spanX = 0, spanY = 0; // the frame, drawing units
        double scale = 1;
        double width = 0, height = 0;           // of the drawing in a panel, px
        double panelWidth = 0, panelHeight = 0; // px
        double band = 0, foot = 0;              // the title band and the note, px
        double pictureWidth = 0;                // px
    };
    // A panel's place in the picture, px.
    struct Rect {
        double left = 0, top = 0, width = 0, height = 0;
        double bottom() const { return top + height; }
    };
    // One drawing of a panel, with the style class of each of its entities,
    // found before writing so that the style sheet can come first.
    struct Layer {
        std::size_t panel = 0;
        const TJGdata* drawing = nullptr;
        bool grey = false;
        std::vector<std::uint64_t> classes;
    };
    enum class Phase { Header, Panel, Footer, Done };

    std::vector<SvgPanel> panels_;
    std::string title_;
    SvgLayout layout_;
    Fit fit_;
    std::vector<Layer> layers_;
    std::vector<std::vector<std::string>> labels_; // each panel's label in lines
    std::vector<std::string> note_;                // the note and the legend in lines
    std::string css_;
    bool blocks_ = false;
    Phase phase_ = Phase::Header;
    std::size_t layer_ = 0;
    int position_ = 0;
    std::string block_;

    void measure();
    void layOut();
    void writeHeader();
    void beginPanel(std::size_t k);
    void writeEntity(const TJGdata& d, int position, std::uint64_t cls);
    void endPanel(std::size_t k);
    void writeFooter();
    bool paperInView(const TJGdata& d) const;
    Rect panelRect(std::size_t k) const;
};

// Writes the whole picture into a file, replaced atomically; false when it
// cannot be written (the file is then as it was).
bool WriteSvgFile(SvgPicture& picture, std::u16string_view fileName);

} // namespace jgtool
