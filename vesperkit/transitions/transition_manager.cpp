/*
 * Runs at most one CPU transition at a time. Init makes the toolkit and two scene surfaces at the
 * screen's size. Begin gets a kind from the number table and begins it. Each Update draws one
 * frame from the two scenes onto a destination, and End finishes the transition. Init calls Reset
 * first, so a second Init ends any running transition and drops every surface held.
 */
#include <new>

#include "vesperkit/transitions/transitions.h"

namespace {

// A null surface counts as too small, so a missing surface fails every check that uses this.
bool covers(ISurface* s, int width, int height) {
    return s && s->GetWidth() >= width && s->GetHeight() >= height;
}

}  // namespace

void CTransitionManager::Init(ISurfaceFactory* factory, IGraph3* graph, int width, int height,
                              vesperkit::util::RuntimeRandom& random) {
    Reset();
    factory_ = factory;
    random_ = &random;
    width_ = width;
    height_ = height;
    toolkit_.reset(new (std::nothrow) CTransitionToolkit(graph));
    // A toolkit whose Init fails is dropped, so Begin fails later rather than Init failing here.
    if (toolkit_ && !toolkit_->Init()) toolkit_.reset();
    if (!factory || width <= 0 || height <= 0) return;
    new_scene_ = vesperkit::transitions::SurfaceRef(factory->Create(width, height, 32));
    old_scene_ = vesperkit::transitions::SurfaceRef(factory->Create(width, height, 32));
}

void CTransitionManager::Reset() {
    if (running_ && current_) current_->End();
    current_.reset();
    running_ = false;
    new_scene_.reset();
    old_scene_.reset();
    toolkit_.reset();
}

bool CTransitionManager::Begin(int number) {
    if (running_ || current_) return false;
    if (width_ <= 0 || height_ <= 0 || !toolkit_ || !toolkit_->graph() || !random_) return false;
    if (!covers(new_scene_.get(), width_, height_) || !covers(old_scene_.get(), width_, height_)) return false;
    std::unique_ptr<CTransitionType> made =
        vesperkit::transitions::create_software_transition(number, toolkit_.get(), factory_, *random_);
    if (!made || !made->Begin(width_, height_)) return false;
    current_ = std::move(made);
    frame_count_ = 0;
    running_ = true;
    return true;
}

bool CTransitionManager::Update(ISurface* destination, float rate) {
    if (!running_ || !current_) return false;
    if (!covers(destination, width_, height_) || !covers(new_scene_.get(), width_, height_) ||
        !covers(old_scene_.get(), width_, height_))
        return false;
    if (!current_->Update(destination, new_scene_.get(), old_scene_.get(), rate)) return false;
    ++frame_count_;
    return true;
}

bool CTransitionManager::End() {
    if (!running_) return false;
    // A failed End leaves the kind current and running, so End can be called again.
    if (current_ && !current_->End()) return false;
    current_.reset();
    running_ = false;
    return true;
}
