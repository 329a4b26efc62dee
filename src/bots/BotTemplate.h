#pragma once
// The brain on the character folder's "Bot" template, with the template's values.
namespace bf {

class Engine;

// Adds AI to "Bot"; call after the character templates are registered.
void RegisterBotTemplate(Engine& engine);
// The exported fields of the folder's components.
void RegisterBotFields();

} // namespace bf
