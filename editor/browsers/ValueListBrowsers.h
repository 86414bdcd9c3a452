#pragma once
// The value-list pickers that list every value of their parameter: drum
// kits, external-control sets, arpeggio patterns and audition riffs.

#include "editor/browsers/RedBrowserBase.h"

class DrumKitBrowser : public RedBrowserBase {
public:
  DrumKitBrowser(Z52407::IRemoteSynth* synth, eMode targetMode, int parameterId, const std::string& caption);
  void InitListControl() override;
  Z52407::AUDCTX GetAuditionContex() const override { return Z52407::eAudDrumKit; }
};

// Always addresses the external-control sets, whatever the page's mode.
class ExtCtrlBrowser : public RedBrowserBase {
public:
  ExtCtrlBrowser(Z52407::IRemoteSynth* synth, eMode targetMode, int parameterId, const std::string& caption);
  void InitListControl() override;
  Z52407::AUDCTX GetAuditionContex() const override { return Z52407::eAudExtControl; }
};

class ArpeggioPatternBrowser : public RedBrowserBase {
public:
  ArpeggioPatternBrowser(Z52407::IRemoteSynth* synth, eMode targetMode, int parameterId,
                         const std::string& caption);
  void InitListControl() override;
};

// Its audition saves nothing, so Cancel puts back the riff the picker opened
// with.
class AuditionRiffBrowser : public RedBrowserBase {
public:
  // Counts as a running audition but saves nothing.
  static constexpr Z52407::AUDCTX kRiffAudition = static_cast<Z52407::AUDCTX>(6);

  AuditionRiffBrowser(Z52407::IRemoteSynth* synth, eMode targetMode, int parameterId, const std::string& caption);
  void InitListControl() override;
  Z52407::AUDCTX GetAuditionContex() const override { return kRiffAudition; }
  void Undo() override;

private:
  int mSavedValue;
};
