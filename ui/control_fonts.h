// Font sizes in pixels for the controls of the Designer layouts, whose fonts
// hold only point sizes: each control that needs one carries it in the
// dynamic property "fontPixelSize".
#pragma once

class QWidget;

namespace dosivane {

// Gives every control of `window` that carries "fontPixelSize" its font at
// that pixel size, in a sans-serif face where no face of its family is found;
// family and weight stay as the layout set them. Controls of
// the windows `window` owns are left to those windows.
void ApplyFontPixelSizes(QWidget& window);

} // namespace dosivane
