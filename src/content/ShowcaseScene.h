#pragma once
namespace bf {

class Engine;
class Scene;

// "Showcase": the sample map lit by its own sun, with the sample figure holding the
// sample rifle, the same figure in the zombie palette, and the rifle on display. Review pictures and the content tests use it.
void BuildShowcaseScene(Engine& engine, Scene& scene);

} // namespace bf
