// What the utility menu offers on the Combination and SEQ parameter, zone
// and effect pages, in menu order (-1 a separator).

#include "editor/pages/modes/CombiMultiInsertFXLayer.h"
#include "editor/pages/modes/CombiMultiKeyVelZoneLayer.h"
#include "editor/pages/modes/CombiMultiMasterFXLayer.h"
#include "editor/pages/modes/CombiMultiTrackParamLayer.h"
#include "tests/editor/pages/modes/ModesPageFixture.h"

#include <memory>
#include <vector>

namespace modestest {
namespace {

// Builds the eight parameter, zone and effect page layers over the fixture's synth and compares
// the command ids each puts in its menu with a list written out here. An expected list is a page's
// own commands joined to the tail its mode shares, so a change to a shared tail touches four rows.
// The vectors are compared whole, which makes order and separators count as well as the ids.
TEST_F(ModesPageTest, EachPageOffersItsModesCommands) {
  Z52407::IRemoteSynth* synth = f.synth.get();
  const std::vector<int> combiFiles = {-1, 1007, 1008, -1, 1009, 1010, -1, 1011, 1012, 1020, 1021, 1024, 1025, 1022, 1023};
  const std::vector<int> multiFiles = {-1, 1007, 1008, -1, 1009, 1010, -1, 1011, 1012, 1026, 1027, 1028, 1029};
  // The head comes by value so that it can be extended and returned; the tail is only read, as
  // four rows reuse it. {1030} with combiFiles gives 1030, -1, 1007 and so on, the separator
  // coming from the tail.
  auto with = [](std::vector<int> head, const std::vector<int>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  const std::vector<int> multiCopies = {1036, -1, 1067, 1070, 1019, 1037};
  // A plain array, since the unique_ptr in each row could not be copied out of a vector's
  // initializer list.
  const struct {
    const char* page;
    std::unique_ptr<EditTabPageLayerBase> layer;
    std::vector<int> ids;
  } cases[] = {
      {"timbre parameters", std::make_unique<CombiTimbreParamLayer>(synth), with({1030}, combiFiles)},
      {"key and velocity zones", std::make_unique<CombiKeyVelZoneLayer>(synth), with({1030}, combiFiles)},
      {"insert effects", std::make_unique<CombiInsertFXLayer>(synth), with({1030, 1032, 1033}, combiFiles)},
      {"master effects", std::make_unique<CombiMasterFXLayer>(synth), with({1030, 1034}, combiFiles)},
      {"track parameters", std::make_unique<MultiTimbreParamLayer>(synth), with(multiCopies, multiFiles)},
      {"SEQ key and velocity zones", std::make_unique<MultiKeyVelZoneLayer>(synth), with(multiCopies, multiFiles)},
      {"SEQ insert effects", std::make_unique<MultiInsertFXLayer>(synth), with({1036, 1032, 1033}, multiFiles)},
      {"SEQ master effects", std::make_unique<MultiMasterFXLayer>(synth), with({1036, 1034}, multiFiles)},
  };
  for (const auto& c : cases) {
    std::list<MenuItemInfo> items;
    c.layer->GetMenuItemInfoList(items);
    std::vector<int> ids;
    for (const MenuItemInfo& item : items) ids.push_back(item.id);
    EXPECT_EQ(c.ids, ids) << c.page;
  }
}

}  // namespace
}  // namespace modestest
