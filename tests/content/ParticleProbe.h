#pragma once
namespace bf {
class GameObject;
namespace test {
bool HasParticleSystem(const GameObject& go);
} // namespace test
} // namespace bf
