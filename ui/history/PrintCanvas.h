// The page surface the print framework lays out on: a printer, a PostScript file, or a recording
// canvas in tests. Coordinates are the page's logical units.
#pragma once

#include "ui/ResizeLayout.h"

#include <string>

// The fonts the list printout uses.
enum class PrintFont { Heading, Body, HeaderBand, FooterBand };
enum class PrintAlign { Left, Centre, Right };

class IPrintCanvas {
public:
    virtual ~IPrintCanvas() = default;
    // The printable page: 0, 0 to the page's width and height.
    virtual CRect PageRect() const = 0;
    // Pixels per centimetre across the page.
    virtual double PixelsPerCentimetre() const = 0;
    virtual void SelectFont(PrintFont font) = 0;
    // Height of one line and width of the text in the selected font.
    virtual int TextHeight() const = 0;
    virtual int TextWidth(const std::string& text) const = 0;
    // Draws the text on one line in the rectangle, clipped to it.
    virtual void DrawText(const CRect& rect, const std::string& text, PrintAlign align) = 0;
    virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;
    // Page and document steps; false when the device refuses.
    virtual bool StartPage() = 0;
    virtual bool EndPage() = 0;
};
