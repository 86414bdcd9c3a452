#pragma once
// What the Combination and SEQ play pages share: sixteen rows of number
// light, program box, pan and volume; the two arpeggiators' overview boxes;
// the overview of the eight effect slots; the one sub-page of the lower
// strip; and the clicks on the boxes that lead to the pages that edit them.
// The pages differ only in their ids, their mode, their menu and whether
// the rows mark the current track.

#include "model/SectionTypes.h"

#include <functional>

class CombiMultiLayerBase;
class IXECommandSink;

namespace PlayPageLayout {

// Kinds of a play page's ids: each page's GetParamId(kind, index).
enum EKind : int {
  kProgram = 0,     // of timbre or track t
  kPan = 1,
  kVolume = 2,
  kIFXType = 3,     // of IFX i + 1
  kMFXType = 4,     // of MFX i + 1
  kTFXType = 5,
  kIFXSwitch = 6,
  kMFXSwitch = 7,
  kTFXSwitch = 8,
  kIFXLabel = 9,    // the caption of IFX i + 1, hidden with its switch
  kMFX2Label = 10,  // the caption of MFX2, hidden with its switch
};

// Container tags: what a click on a box leads to.
enum ETag : int { kTrackRowTag = -1, kArpBoxTag = 0, kEffectBoxTag = 1 };

using ParamIdOf = std::function<int(int kind, int index)>;

// The rows of the sixteen timbres or tracks, timbre 1 first, as the page's
// first sixteen groups; in SEQ mode each row is framed when it is the
// current track and listed in its half. False when a picture is missing.
bool CreateTrackRows(CombiMultiLayerBase* page, const ParamIdOf& id);
// Arpeggiators A and B from arpBase (pattern, resolution, octave; B 0x100
// further), display only but for the pattern box, whose click opens the
// arpeggio-pattern picker.
bool CreateArpBoxes(CombiMultiLayerBase* page, int arpBase);
// IFX1-5, MFX1-2 and TFX: switch, caption and effect name of each, display
// only; the captions in the label kind given.
bool CreateFxNameBox(CombiMultiLayerBase* page, const ParamIdOf& id, int labelKind);
// The lower strip with the one page of the mixer form, bound in the page's
// mode; without the form the strip stays empty.
bool CreateSublevelTab(CombiMultiLayerBase* page, const char* strip, int formId);

// The page and lower tab page a click at (x, y) of the page leads to: the
// first box that holds the point, edges included; false for a track row or
// no box.
bool BoxTarget(CombiMultiLayerBase* page, int x, int y, int* editPage, int* subPage);
// A click outside the controls: only while the instrument is in playMode,
// the main window shows the box's page in editMode.
void OnPageClick(CombiMultiLayerBase* page, IXECommandSink* mainWindow, eMode playMode, eMode editMode, int x,
                 int y);

}  // namespace PlayPageLayout
