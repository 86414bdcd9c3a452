#pragma once
// A display-only line diagram of the five insert effects' routing: sources
// (a program's oscillator, or the sixteen timbres or tracks) run into effect
// rows, effects chain into later ones, and every chain ends at an output
// with the mark of its bus. The owner writes sixteen records from the
// effect parameters. The 200 pixels between the routing lines and the
// outputs are left to the page.

#include "gui/HfcControl.h"

#include <array>
#include <cstddef>
#include <cstdint>

struct tagFxRoutingValue {
  int32_t index;        // slot 0-15: slots 0-4 are the insert effects, every slot a source column
  int32_t fxOn;         // kept, not drawn
  int32_t fxType;       // a double-size type also takes the next effect
  int32_t chain;        // nonzero: the output runs into another effect
  int32_t chainTo;      // 1-5: the effect it runs into, a later one
  int32_t busSelect;    // output bus 0-7
  int32_t value6, value7;
  int32_t drumRouting;  // one-source mode: follow the drum kit's routing
  int32_t routing;      // the source column's effect routing
  int32_t drumFx[5];    // the drum kit's routing into effect 1-5; -1 none
  int32_t routingMode;  // -1: sixteen source columns, else one; kept in slot 0
};

struct tagXBCtrlFxRoutingGraphParam {
  int32_t x, y, width, height;
  CHfcBmp* backBmp;    // the page's background
  CHfcBmp* sourceBmp;  // the source labels; null: none drawn
  int32_t backX, backY;
};

class CXBCtrlFxRoutingGraph : public CHfcControl {
public:
  static constexpr int kSlots = 16;
  static constexpr int kEffects = 5;
  static const tagXBCtrlFxRoutingGraphParam sm_mInitParam;

  CXBCtrlFxRoutingGraph() : mParam(sm_mInitParam) {}

  void Destroy() override;
  void Draw(CHfcDrawContext* ctx) override;
  void Erase(CHfcDrawContext* ctx) override;
  // A tagFxRoutingValue, as SetFxRoutingValue.
  void SetPtrValue(void* value, bool redraw) override;

  bool Create(const tagXBCtrlFxRoutingGraphParam* param, int id, int subId);
  void AdjustFieldRect();
  // Words 1-14 into the slot, word 15 into slot 0.
  void SetFxRoutingValue(int index, const tagFxRoutingValue* v, bool redraw);
  void SetFxRoutingValue(const tagFxRoutingValue* v, bool redraw);
  bool GetFxRoutingValue(tagFxRoutingValue* v, int index) const;

  const tagXBCtrlFxRoutingGraphParam& GetParam() const { return mParam; }

private:
  using Rows = std::array<int, kEffects>;
  // The effect rows the source column runs into: 1, or 2 where the row is
  // taken by the double-size effect above it; 0 none.
  Rows SourceRows(int column) const;
  bool DoubleSize(int slot) const;
  // The effect row the slot's chain runs into, or -1 when the chain ends at
  // the slot (no chain, a target that is no later row, or a target taken by
  // the double-size effect above it).
  int ChainTarget(int slot) const;
  void DrawGraph(CHfcDrawContext* ctx);

  tagXBCtrlFxRoutingGraphParam mParam;
  std::array<tagFxRoutingValue, kSlots> mSlots{};
  tagHfcRect mFieldRect = {0, 0, 0, 0};
  uint32_t mVeilColour = 0x80ffffff;
};
