// A picture of drawings as SVG, written block by block so that a drawing
// of millions of entities never becomes one huge string.
//
// One or more panels side by side, each a drawing at the same scale and
// over the same extent (the union of all), y up, fitted to the view with a
// margin; a title band above each panel names it. Texts are UTF-8 and
// escaped; file names and texts never leave the markup they are put in.
#pragma once

#include "JwwGaibu.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace jgtool {

struct SvgPanel {
    const TJGdata* drawing = nullptr;
    std::string label;  // UTF-8, shown above the panel
    bool paper = false; // draw the paper outline (the file gave the paper size)
    bool area = false;  // draw the selection area (the file gave it)
};

class SvgPicture {
  public:
    // title: UTF-8, the document's title.
    SvgPicture(std::vector<SvgPanel> panels, std::string title);

    // The next block of the document in next; false, with next empty, after
    // the last. A block stays valid until the following call. Each panel's
    // drawing group carries data-map="x0 y0 scale left top": a drawing's
    // point (x, y) lies at pixel (x0 + (x - left) * scale, y0 + (top - y) *
    // scale) of the picture.
    bool next(std::string_view& next);

  private:
    struct Fit {
        double minX = 0, maxY = 0, scale = 1;
        double width = 0, height = 0; // of one panel's drawing area, px
    };
    enum class Phase { Header, Panel, Footer, Done };

    std::vector<SvgPanel> panels_;
    std::string title_;
    Fit fit_;
    // The style class of each entity of each panel, found before writing so
    // that the style sheet can come first.
    std::vector<std::vector<std::uint64_t>> classes_;
    std::string css_;
    bool blocks_ = false;
    Phase phase_ = Phase::Header;
    std::size_t panel_ = 0;
    int position_ = 0;
    std::string block_;

    void measure();
    void writeHeader();
    void beginPanel(std::size_t k);
    void writeEntity(const TJGdata& d, int position, std::uint64_t cls);
    void endPanel(std::size_t k);
    bool paperInView(const TJGdata& d) const;
};

// Writes the whole picture into a file, replaced atomically; false when it
// cannot be written (the file is then as it was).
bool WriteSvgFile(SvgPicture& picture, std::u16string_view fileName);

} // namespace jgtool
