#pragma once
// The About box: a layer over the whole editor window that dims it, shows
// the "Image_About" picture in its centre and on it one line, the product
// name, " Ver. " and the version. Any click on it marks it done; the main
// window closes it on its next idle tick. The picture is decoded anew each
// time a box opens and freed when it goes.

#include "editor/shell/ModalLayer.h"

#include <string>

class CHfcBmp;

class AboutLayer : public ModalLayer {
public:
  AboutLayer(const std::string& productName, const std::string& version);
  ~AboutLayer() override;
  AboutLayer(const AboutLayer&) = delete;
  AboutLayer& operator=(const AboutLayer&) = delete;

  // Every click counts, the one on the text too.
  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int flags) override;
  // The text line, placed on the picture.
  bool OnCreate() override;
  // The layer owns its text line.
  bool OnDestroy() override;
  // The dimmed window, the picture, the text.
  void OnRefresh() override;

  // The line the box shows.
  std::string Line() const { return mProductName + " Ver. " + mVersion; }
  // Where the picture's top left corner lies in the layer.
  int ImageLeft() const;
  int ImageTop() const;

private:
  // Without the picture the layout takes the whole layer as its place.
  int ImageWidth() const;
  int ImageHeight() const;

  CHfcBmp* mAboutImage;
  std::string mProductName;
  std::string mVersion;
};
