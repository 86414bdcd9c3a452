#pragma once
// A fixed picture: a part of a named bitmap, under a white veil when disabled.

#include "gui/HfcControl.h"

#include <cstdint>

struct SXEStaticBmp {
  int32_t x, y, width, height;
  CHfcBmp* bmp;
  int32_t srcX, srcY;
};

class XEStaticBmp : public CHfcControl {
public:
  bool Create(SXEStaticBmp* param, int id, int subId);
  void Draw(CHfcDrawContext* ctx) override;
  void Erase(CHfcDrawContext* ctx) override;
  CHfcBmp* GetBmp() const { return mBmp; }

private:
  CHfcBmp* mBmp = nullptr;
  int mWidth = 0, mHeight = 0;
  int mSrcX = 0, mSrcY = 0;
  uint32_t mVeilColour = 0x80ffffff;
};
