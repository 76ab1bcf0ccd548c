/*
 * Checks through the reference count of a fake that ComRef gives back what it holds exactly once:
 * when reused as an out parameter, on Reset, and at the end of its scope after moves.
 */
#include "platform.h"

#include <gtest/gtest.h>

#include <utility>

#include "fake_audio.h"

namespace {

TEST(ComRef, OutParameterFormReleasesWhatItHeldFirst) {
  FakeJackDescription first, second;
  ComRef<IKsJackDescription> reference;
  first.QueryInterface(IID_IKsJackDescription, reference.ReleaseAndGetVoidAddressOf());
  ASSERT_EQ(first.references(), 1u);

  second.QueryInterface(IID_IKsJackDescription, reference.ReleaseAndGetVoidAddressOf());
  EXPECT_EQ(first.references(), 0u);
  EXPECT_EQ(second.references(), 1u);

  reference.Reset();
  EXPECT_EQ(second.references(), 0u);
  EXPECT_FALSE(reference);
}

TEST(ComRef, ReleasesOnceWhenItGoesAndWhenItIsMoved) {
  FakeJackDescription object;
  {
    ComRef<IKsJackDescription> reference;
    object.QueryInterface(IID_IKsJackDescription, reference.ReleaseAndGetVoidAddressOf());
    ComRef<IKsJackDescription> moved(std::move(reference));
    EXPECT_FALSE(reference);
    EXPECT_EQ(moved.Get(), static_cast<IKsJackDescription*>(&object));
    ComRef<IKsJackDescription> assigned;
    assigned = std::move(moved);
    // Two moves leave the count at one, so the reference was handed on rather than duplicated; the
    // moved-from objects must not release it again when the block ends.
    EXPECT_EQ(object.references(), 1u);
  }
  EXPECT_EQ(object.references(), 0u);
}

}  // namespace
