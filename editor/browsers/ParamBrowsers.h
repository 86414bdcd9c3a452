#pragma once
// The parameter-value pickers: every value of one enumerated parameter by its
// display text. They differ in the mode they address and the audition a pick
// is heard under; the modulation-source picker shows the sources the
// parameter does not accept disabled.

#include "editor/browsers/ParamBrowserBase.h"

// A parameter of the page's mode, heard with the current sound.
class ParamBrowser : public ParamBrowserBase {
public:
  ParamBrowser(Z52407::IRemoteSynth* synth, eMode targetMode, int parameterId, const std::string& caption);

  // Every value from the descriptor's minimum to its maximum.
  void InitListControl() override;
};

// A Global parameter: no audition, so Cancel keeps the picks.
class GlobalParamBrowser : public ParamBrowser {
public:
  GlobalParamBrowser(Z52407::IRemoteSynth* synth, int parameterId, const std::string& caption);
  Z52407::AUDCTX GetAuditionContex() const override { return Z52407::eAudNone; }
};

// A parameter of the external-control sets, heard on the selected set.
class ExtCtrlParamBrowser : public ParamBrowser {
public:
  ExtCtrlParamBrowser(Z52407::IRemoteSynth* synth, int parameterId, const std::string& caption);
  Z52407::AUDCTX GetAuditionContex() const override { return Z52407::eAudExtControl; }
};

// A Global arpeggiator parameter of the arpeggio-pattern page, heard on the
// selected pattern.
class GlobalArpParamBrowser : public ParamBrowser {
public:
  GlobalArpParamBrowser(Z52407::IRemoteSynth* synth, int parameterId, const std::string& caption);
  Z52407::AUDCTX GetAuditionContex() const override { return Z52407::eAudArpPattern; }
};

// A modulation source of the program oscillators: the sources that the
// parameter's validity row (looked up for program edit whatever the page's
// mode) does not accept are listed disabled; without a row all are offered.
class ParamBrowserForAMSSource : public ParamBrowser {
public:
  using ParamBrowser::ParamBrowser;
  void InitListControl() override;
};
