/*
 * Fills the lists of the sample and effect type browsers, narrowed by a category menu. Each
 * OnCreate makes its menu and then runs the base's. InitListControl reads the chosen category and
 * gives FillList two functions, one for a value's text and one that decides whether the value is
 * listed. Drum samples and multisamples share one class and differ only in their category table
 * and in whether the menu is allowed.
 */
#include "editor/browsers/CategoryBrowsers.h"

#include "editor/browsers/CategoryRanges.h"
#include "editor/browsers/DrumSampleCategories.h"
#include "editor/browsers/EffectCategories.h"
#include "editor/browsers/MultisampleCategories.h"
#include "editor/controls/XEControlCreater.h"
#include "sections/SoundRecords.h"

namespace {

constexpr int kShortMenuStyle = 12;
constexpr int kLongMenuStyle = 16;

const SampleCategoryBrowser::SCategories kDrumSamples = {dscatlist, kDrumSampleCategoryCount, kShortMenuStyle,
                                                         getDrumsampleCategory};
const SampleCategoryBrowser::SCategories kMultisamples = {mscatlist, kMultisampleCategoryCount, kLongMenuStyle,
                                                          getMultisampleCategory};

}  // namespace

// ---- samples

SampleCategoryBrowser::SampleCategoryBrowser(Z52407::IRemoteSynth* synth, eMode targetMode, int parameterId,
                                             const std::string& caption, const SCategories& categories,
                                             bool menuAllowed)
    : RedBrowserBase(synth, targetMode, parameterId, caption, true, false),
      mCategories(categories),
      mMenuAllowed(menuAllowed),
      mMonoStereo(GetParamValue(targetMode, parameterId - 1)) {}

bool SampleCategoryBrowser::OnCreate() {
  // Without the menu mCategoryMenu is left unset and the browser is built by the base alone.
  if (isCategoryMenuAvailable()) {
    XEControlCreater factory = Factory();
    mCategoryMenu = AddCategoryMenu(factory, mCategories.menuStyle, mCategories.names, mCategories.count,
                                    mCategories.count - 1);
  }
  return RedBrowserBase::OnCreate();
}

void SampleCategoryBrowser::InitListControl() {
  const int category = CategoryFilter();
  // Category -1 lets every value through. Otherwise the category depends on the sample number and
  // on mMonoStereo, which the constructor read once from the parameter just before the target.
  FillList([](const SParamDesc& desc, int v) { return ColonToBlanks(ValueText(desc, v)); },
           [&](const SParamDesc&, int v) { return category == -1 || mCategories.categoryOf(mMonoStereo, v) == category; },
           false);
}

DrumSampleBrowser::DrumSampleBrowser(Z52407::IRemoteSynth* synth, eMode targetMode, int parameterId,
                                     const std::string& caption)
    : SampleCategoryBrowser(synth, targetMode, parameterId, caption, kDrumSamples, true) {}

// The drum kit flavour is passed on inverted: it is the case that does without the category menu.
MultisampleBrowser::MultisampleBrowser(Z52407::IRemoteSynth* synth, eMode targetMode, int parameterId,
                                       const std::string& caption, bool drumKitFlavour)
    : SampleCategoryBrowser(synth, targetMode, parameterId, caption, kMultisamples, !drumKitFlavour) {}

// ---- effect types

EffectBrowser::EffectBrowser(Z52407::IRemoteSynth* synth, eMode targetMode, int parameterId,
                             const std::string& caption)
    : RedBrowserBase(synth, targetMode, parameterId, caption, true, false) {}

bool EffectBrowser::OnCreate() {
  SParamDesc desc{};
  // When the description cannot be read the full menu is used; only a known maximum within the
  // limit lowers the last argument by one.
  const bool doubleSize = !ReadDesc(&desc) || desc.max > kMaxTypeWithoutDoubleSizeMenu;
  XEControlCreater factory = Factory();
  mCategoryMenu = AddCategoryMenu(factory, kLongMenuStyle, sTheFxCatList, kFxCategoryCount,
                                  doubleSize ? kFxCategoryCount - 1 : kFxCategoryCount - 2);
  return RedBrowserBase::OnCreate();
}

void EffectBrowser::InitListControl() {
  const int category = CategoryFilter();
  const Z52407::SFxTypeList* row = Z52407::GetFxTypeList(GetTargetMode(), mParameterId);
  // The first value of the category after the last one equals the number of types in all
  // categories together, and so bounds the index into the row below.
  const int types = browsers::FirstValueOfCategory(numCategoryItems, kFxCategoryCount);
  FillList([](const SParamDesc& desc, int v) { return ValueText(desc, v); },
           [&](const SParamDesc&, int v) {
             if (category != -1 && browsers::CategoryOfValue(numCategoryItems, v) != category) return false;
             // Without a row for this parameter every type of the category is listed. With one,
             // the range is tested before the index is used, and only types marked 1 stay.
             return !row || (v >= 0 && v < types && row->valid[v] == 1);
           },
           false);
}
