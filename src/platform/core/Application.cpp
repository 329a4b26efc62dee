/*
 * Forwards to whichever engine is current at the call, so one must exist, except for version();
 * the frame-rate cap lives in that engine's time state.
 */
#include "platform/core/Application.h"

#include "platform/core/Engine.h"

namespace bf {

void Application::Quit() { Engine::Current().RequestQuit(); }
bool Application::OpenURL(std::string_view url) { return Engine::Current().OpenURL(url); }
int Application::targetFrameRate() { return Engine::Current().time().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { Engine::Current().time().targetFrameRate = fps; }
std::string_view Application::version() { return BOXFIRE_VERSION; }

} // namespace bf
