// The generated families the start-up and drawing tests rely on are what they claim:
// the same for the same seed, and one family, every person in the focus member's tree.

#include "geometry/SceneNode.h"
#include "tests/support/FamilyFixture.h"
#include "tools/ConnectedFamilyGenerator.h"
#include "tree/PersonNode.h"

#include <gtest/gtest.h>

namespace quorvell {
namespace {

TEST(ConnectedFamily, IsOneFamilyAndTheSameForTheSameSeed)
{
    EXPECT_EQ(ConnectedFamilyGenerator(300, 4).Text(), ConnectedFamilyGenerator(300, 4).Text());
    EXPECT_NE(ConnectedFamilyGenerator(300, 4).Text(), ConnectedFamilyGenerator(300, 5).Text());

    for (std::uint64_t seed : { 1, 2, 3 }) {
        SCOPED_TRACE(seed);
        auto store = ReadFamilyText(ConnectedFamilyGenerator(800, seed).Text());
        ASSERT_EQ(store->persons.size(), 800u);
        Scene scene;
        BuildScene(scene, *store);
        std::size_t withSign = 0;
        for (const auto& person : store->persons)
            withSign += person->sign != nullptr ? 1 : 0;
        EXPECT_EQ(withSign, store->persons.size());
    }
}

} // namespace
} // namespace quorvell
