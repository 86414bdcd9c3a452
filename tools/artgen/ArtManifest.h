#pragma once
// Every user-interface image the editor loads by name, with its size, its
// frames and the reason for that size, and the bitmap fonts with their glyph
// files. The art generator draws from this table and the tests check the
// drawn images against it, so a name or a size is written down once.

#include <cstddef>

namespace art {

// How the frames of an image are stacked.
enum class ELayout {
  kSingle,          // one picture
  kVerticalFrames,  // `frames` equal frames stacked top to bottom
};

// What the generator paints; the parameter's meaning is the painter's.
enum class EPainter {
  kEditField,       // a framed text field
  kCheckBox,        // off and on
  kKnobMeterBack,   // the unlit ring over the knob's body
  kKnobMeter,       // the lit ring alone
  kDropdownLeft,    // a value box with its arrow on the left; parameter: text colour scheme
  kDropdownRight,   // a list head with its arrow on the right; parameter: scheme
  kDropdownSwitch,  // a browser button with a list part; parameter: scheme
  kLcd,             // a sound selector's display window
  kBox,             // a sound selector's plain box
  kMidiIndicator,   // activity light with its channel; parameter: channel 1-16
  kValueBar,        // the lit bar of a value bar
  kPlane,           // a raised plane that holds controls
  kBlueButton,      // a two-state button: off, on
};

// Colour schemes of the browsers and lists.
enum EScheme { kSchemePanel = 0, kSchemeBlue = 1, kSchemeRed = 2, kSchemeParam = 3, kSchemeNamed = 4 };

struct SImage {
  const char* name;  // the resource name, ".png" appended on disk
  int width;
  int height;        // the whole image; a frame is height / frames
  int frames;
  ELayout layout;
  EPainter painter;
  int parameter;
  const char* reason;  // where the size and frame count come from
};

// A bitmap font: the image and the glyph file share the font's name unless
// the font reuses another's glyphs with its own text height.
struct SFont {
  const char* name;
  const char* glyphFile;  // in tools/artgen/fonts
  int textHeight;         // -1: the glyph file's
  const char* record;     // the compiled-in metrics record
};

const SImage* Images();
size_t ImageCount();
const SImage* FindImage(const char* name);

const SFont* Fonts();
size_t FontCount();

}  // namespace art
