#include "cinevane/draw_plugin.h"

#include <climits>
#include <new>
#include <string>

#include "cinevane/host_binding.h"
#include "cinevane/message.h"
#include "cinevane/volume.h"
#include "interfaces/guids.h"
#include "platform/codepage.h"
#include "platform/cp932_literal.h"
#include "platform/faults.h"

using namespace platform::literals;

namespace cinevane {
namespace {

constexpr size_t kMaxPathUnits = 260;  // UTF-16 units, terminator included
// Frame buffers kept between movies up to a 1920 × 1080 picture and a little more each; larger ones
// are freed with their movie rather than held while no movie plays.
constexpr size_t kMaxSpareFrameBytes = size_t{8} << 20;

}  // namespace

CDrawPlugin& the_plugin() {
    static CDrawPlugin plugin;
    return plugin;
}

int CDrawPlugin::AddRef() { return ++count_; }

int CDrawPlugin::Release() {
    release_movie();
    --count_;
    return count_ > 0 ? count_ : 0;
}

void CDrawPlugin::SetInterface(const GUID& iid, IInterface* object) {
    if (iid == IID_IAddInvalidateRect)
        m_pIAddInvalidateRect = static_cast<IAddInvalidateRect*>(object);
    else if (iid == IID_IChangeNumToISurface2)
        m_pIChangeNumToISurface = static_cast<IChangeNumToISurface*>(object);
}

bool CDrawPlugin::load(const char* path) {
    release_movie();
    // Whatever a failed build made is let go at once: a half-built movie could otherwise run and
    // never end.
    if (build(path)) return true;
    release_movie();
    return false;
}

bool CDrawPlugin::build(const char* path) {
    graph_ = platform::create_media_graph();
    if (!graph_) {
        show_message("%s", "IGraphBuilderの作成に失敗しました"_cp932);
        return false;
    }
    has_media_control_ = graph_->offers(platform::MediaGraphPart::kControl);
    if (!has_media_control_) {
        show_message("%s", "IMediaControlの作成に失敗しました"_cp932);
        return false;
    }
    if (!platform::should_fail("Cinevane.new.CSurfaceRenderer")) renderer_.reset(new (std::nothrow) CSurfaceRenderer(std::move(spare_frame_)));
    if (!renderer_) {
        show_message("%s", "サーフェスレンダラの作成に失敗しました"_cp932);
        return false;
    }
    if (!graph_->add_renderer(renderer_.get(), kRendererName)) {
        show_message("%s", "サーフェスレンダラの追加に失敗しました"_cp932);
        return false;
    }
    has_basic_audio_ = graph_->offers(platform::MediaGraphPart::kAudio);
    if (!has_basic_audio_) {
        show_message("%s", "IBasicAudioの作成に失敗しました"_cp932);
        return false;
    }
    if (!path) return false;
    const std::u16string wide = platform::to_wide(path, platform::ansi_code_page());
    if (wide.size() + 1 > kMaxPathUnits) return false;
    if (graph_->render_file(wide) != platform::MediaStatus::kOk) {
        show_message("%s", "レンダーファイルの設定に失敗しました"_cp932);
        return false;
    }
    if (!m_pIVolumeValancer) m_pIVolumeValancer = bind_volume_balancer();
    if (!m_pIVolumeValancer) return false;
    last_volume_ = -1;
    return true;
}

bool CDrawPlugin::run() {
    if (!graph_ || !has_media_control_) return false;
    if (!graph_->run()) {
        show_message("%s", "再生に失敗しました"_cp932);
        return false;
    }
    return true;
}

bool CDrawPlugin::draw(int sprite) {
    if (!m_pIAddInvalidateRect || !m_pIChangeNumToISurface || !renderer_) return false;
    if (!renderer_->has_new_frame()) return true;  // the sprite keeps the previous picture
    ISurface* surface = m_pIChangeNumToISurface->Change(sprite);
    if (!surface || !renderer_->draw_into(*surface)) return false;
    m_pIAddInvalidateRect->Add(sprite, 0, 0, surface->GetWidth(), surface->GetHeight());
    return true;
}

bool CDrawPlugin::is_end() const { return !renderer_ || renderer_->ended(); }

int CDrawPlugin::frame_count() const { return renderer_ ? renderer_->frames_delivered() : 0; }

void CDrawPlugin::release_movie() {
    has_basic_audio_ = false;
    if (graph_ && has_media_control_) graph_->stop();
    has_media_control_ = false;
    if (graph_ && renderer_) graph_->remove_renderer(renderer_.get());
    // The graph goes first: its streaming thread is joined before the renderer it fed is freed.
    graph_.reset();
    if (renderer_) {
        FrameBytes bytes = renderer_->take_bytes();
        if (bytes.capacity <= kMaxSpareFrameBytes) spare_frame_ = std::move(bytes);
    }
    renderer_.reset();
}

void CDrawPlugin::update_volume() {
    if (!m_pIVolumeValancer) return;
    VolumeInputs inputs;
    inputs.master = m_pIVolumeValancer->GetVolume(0);
    inputs.master_mute = m_pIVolumeValancer->GetMute(0);
    inputs.music = m_pIVolumeValancer->GetVolume(1);
    inputs.music_mute = m_pIVolumeValancer->GetMute(1);
    inputs.inner = inner_volume_;
    const int64_t wide = effective_volume(inputs);
    // Stored as an int; a product beyond the int range is clamped, and any value above 100 is full
    // volume anyway.
    const int volume = wide > INT_MAX ? INT_MAX : wide < INT_MIN ? INT_MIN : static_cast<int>(wide);
    if (volume == last_volume_) return;
    if (graph_ && has_basic_audio_) graph_->set_volume(attenuation(volume));
    last_volume_ = volume;
}

}  // namespace cinevane
