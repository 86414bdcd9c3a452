#pragma once
// The editor's software setup as a section: filter switches for filtered data
// sets, the start-up file, the instrument's port names and a few switches. Its
// values live in the user's preferences, one key per entry (the entry's name);
// it never sends to the instrument.
//
// Texts are kept whole: a port name or file path longer than its field is held
// by the section beside the record, shown, saved and loaded in full, so the
// name still matches its port at the next start. The record's field keeps
// what fits.
//
// Main thread only.

#include <cstdint>
#include <map>
#include <string>

#include "model/ISection.h"
#include "model/SectionImplBaseT.h"
#include "sections/SetupRecord.h"

class CHfcPreferences;
class IPlugInHost;

class CSetupSectionImpl : public CSectionImplBaseT<CSetupSectionImpl, Z52407::ISection> {
public:
  // The preferences domain, the same under every host.
  static constexpr char kPreferencesDomain[] = "pocketVERSAL Editor";

  // plugIn may be null (no plug-in shell): then PlugInMIDIOut stays enabled.
  void Init(IHostProxy* host, Z52407::CHUNK_SETUP* setup, IPlugInHost* plugIn);

  // Loads every entry from the preferences, the factory value standing in for
  // a missing key; stored numbers are written unchecked. Posts the
  // reinitialised event.
  bool PersistLoad();
  // Stores every entry; false when the preferences could not be written.
  bool PersistSave();
  // Stores one entry; false for an unknown id or a failed write.
  bool PersistSave(int32_t id);
  // The selection record of a filtered set; returns 1.
  int32_t BuildFilter(Z52407::FXBFILTERINFO* filter) const;

  std::string GetParamS(int32_t id) const override;
  std::string PutParamSEx(int32_t id, const char* text, uint32_t flags,
                          eChgSource source) override;

  // Hooks of the section template.
  bool PrepareParamDesc(uint32_t index, SParamDesc* desc) const;
  void OnParamChanged(int32_t id, eChgSource source);

private:
  void PersistSave_sub(CHfcPreferences* prefs, const SParamDesc& desc) const;
  // The whole text of a text entry: the held one while the field still holds
  // its beginning, else the field's.
  std::string WholeText(const SParamDesc& desc) const;
  void KeepWholeText(const SParamDesc& desc, const std::string& text);
  bool On(int32_t id) const;

  IPlugInHost* mPlugIn = nullptr;
  std::map<int32_t, std::string> mLongTexts;  // by id: texts longer than their field
};
