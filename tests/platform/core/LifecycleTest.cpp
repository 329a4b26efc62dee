#include <gtest/gtest.h>

#include "platform/core/Engine.h"

using namespace bf;

TEST(Lifecycle, Smoke) {
    Engine engine;
    GameObject* go = engine.CreateGameObject("a");
    EXPECT_EQ(go->name(), "a");
}
