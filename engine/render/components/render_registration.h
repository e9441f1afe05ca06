#pragma once
// A component's place in the RenderRegistry. Copies start unregistered (a
// spawned copy registers itself when it goes live), and the registry clears
// it when it ends before the component does (the kept scene ends its
// services before its objects).
namespace ss {

class RenderRegistry;

struct RenderRegistration {
    RenderRegistration() = default;
    RenderRegistration(const RenderRegistration&) {}
    RenderRegistration& operator=(const RenderRegistration&) { return *this; }

    RenderRegistry* registry = nullptr;
    // The list the component is in, for renderers (static or dynamic).
    bool inStaticList = false;
};

}  // namespace ss
