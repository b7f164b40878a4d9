#pragma once
// An OpenGL ES 3 context without a window: EGL's surfaceless platform (Mesa), so it runs headless.
#include <memory>
#include <string>

namespace host::device::gl {

class EglContext {
public:
    // Null with the reason when no display or context can be made.
    static std::unique_ptr<EglContext> create(std::string& why);
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    // Makes this context current on the calling thread (skipped when it already is).
    void make_current();

private:
    EglContext(void* display, void* context) : display_(display), context_(context) {}
    void* display_;
    void* context_;
};

}  // namespace host::device::gl
