/*
 * Copies a fixed part of a bitmap into the control's rectangle and, when disabled, fills a
 * half-transparent colour over it.
 */
#include "editor/controls/XEStaticBmp.h"

#include "gui/HfcDrawContext.h"

bool XEStaticBmp::Create(SXEStaticBmp* param, int id, int subId) {
  if (!param) return false;
  mBmp = param->bmp;
  mWidth = param->width, mHeight = param->height;
  mSrcX = param->srcX, mSrcY = param->srcY;
  CHfcControl::Create(param->x, param->y, mWidth, mHeight, id);
  mSubId = subId;
  mEnabled = true;
  mNeedsRedraw = true;
  return true;
}

void XEStaticBmp::Draw(CHfcDrawContext* ctx) {
  if (!ctx || !mVisible) return;
  if (mBmp) ctx->CopyBmp(&mRect, mBmp, mSrcX, mSrcY);
  if (!mEnabled) {
    ctx->SetBrushColor(mVeilColour);
    ctx->FillRect(&mRect);
  }
}

// Puts the plain picture back without the veil, whether or not the control is visible or enabled.
void XEStaticBmp::Erase(CHfcDrawContext* ctx) {
  if (ctx && mBmp) ctx->CopyBmp(mRect.left, mRect.top, mWidth, mHeight, mBmp, mSrcX, mSrcY);
}
