#pragma once
// The host's automatable parameters: host parameter i is table entry i, the
// four knobs A and the four knobs B of the realtime controls. Ids from
// 0xA0000008 on reach the effect on/off switches IFX1 to TFX of the current
// sound. The section holds no data; every access is forwarded.

#include <cstdint>
#include <string>

#include "model/ISection.h"
#include "model/ISoundSection.h"
#include "model/SectionImplBaseT.h"

class Z52407CRTCSectionImpl;

namespace Z52407 {
extern const TABLEDESC TABLEDESC_AUTOMATION;
namespace automation {
inline constexpr int32_t kFirstKnob = static_cast<int32_t>(0xA0000000u);    // 8 knobs
inline constexpr int32_t kFirstSwitch = static_cast<int32_t>(0xA0000008u);  // 8 switches
}  // namespace automation
}  // namespace Z52407

class CZ52407AutomationSectionImpl
    : public CSectionImplBaseT<CZ52407AutomationSectionImpl, Z52407::ISection> {
public:
  void Init(IHostProxy* host, Z52407CRTCSectionImpl* rtc, Z52407::ISoundSection* progPlay,
            Z52407::ISoundSection* combiPlay, Z52407::ISoundSection* multi);

  int32_t GetParamI(int32_t id) const override;
  std::string GetParamS(int32_t id) const override;
  int32_t PutParamI(int32_t id, int32_t value) override;

  // The section and id of effect switch s (0-7) in the current remote mode;
  // null outside the sound modes.
  Z52407::ISection* GetSwitchTargetSection(int32_t* id, int32_t s) const;

private:
  Z52407CRTCSectionImpl* mRtc = nullptr;
  Z52407::ISoundSection* mProgPlay = nullptr;
  Z52407::ISoundSection* mCombiPlay = nullptr;
  Z52407::ISoundSection* mMulti = nullptr;
};
