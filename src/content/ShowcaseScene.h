#pragma once
namespace bf {

class Engine;
class Scene;

// "Showcase": the sample map lit by its own sun, with the sample figure holding the
// sample rifle in front of the camera. Review pictures and the content tests use it.
void BuildShowcaseScene(Engine& engine, Scene& scene);

} // namespace bf
