// Lattix: the 2-D drawing library.
#include "platform/faults.h"
#include "host/module_export.h"
#include "host/ref_counted.h"
#include "interfaces/graph.h"
#include "interfaces/guids.h"
#include "blend.h"
#include "graph_primitives.h"
#include "logo_graph.h"
#include "transition_ops.h"

namespace host {
namespace {

// Every drawing call forwards to a graph primitive; all ten blend calls share graph::blend and
// differ only in the BlendOp and rate they pass. Their default MissingAlphaMap::kOpaque makes an
// alpha-map blend from a source without a map behave as the plain op, so BlendAlphaMapRate then
// acts as BlendRate at the same rate.
class Graph : public RefCounted<IGraph3> {
public:
    Graph() : RefCounted("IGraph3") {}
    // Succeeds unless the fault hook named "IGraph3.Init" asks for a failure.
    bool Init() override { return !platform::should_fail("IGraph3.Init"); }
    // Copies pixel rows, and alpha-map rows as well where both surfaces have a map.
    void Copy(ISurface* to, int dx, int dy, ISurface* from, int sx, int sy, int w, int h) override {
        graph::copy(to, dx, dy, from, sx, sy, w, h);
    }
    void FillRect(ISurface* to, int x, int y, int w, int h, int r, int g, int b) override {
        graph::fill_rect(to, x, y, w, h, r, g, b);
    }
    void FillAlpha(ISurface* to, int x, int y, int w, int h, int value) override {
        graph::fill_alpha(to, x, y, w, h, value);
    }
    void BlendRate(ISurface* to, int dx, int dy, ISurface* from, int sx, int sy, int w, int h, int rate) override {
        // blend clamps the rate to 0-255. With source 255, destination 0 and rate 128, the pixel
        // becomes round(255 * 128 / 255) = 128.
        graph::blend(graph::BlendOp::kRate, to, dx, dy, from, sx, sy, w, h, rate);
    }
    void BlendAlphaMap(ISurface* to, int dx, int dy, ISurface* from, int sx, int sy, int w, int h) override {
        // kAlphaMap weighs by the map alone. When the source has no map, blend sets the rate to
        // 255 itself, turning this into a full copy of the colour bytes.
        graph::blend(graph::BlendOp::kAlphaMap, to, dx, dy, from, sx, sy, w, h, 255);
    }
    void BlendAlphaMapRate(ISurface* to, int dx, int dy, ISurface* from, int sx, int sy, int w, int h,
                           int rate) override {
        graph::blend(graph::BlendOp::kAlphaMapRate, to, dx, dy, from, sx, sy, w, h, rate);
    }
    void DrawAdd(ISurface* to, int dx, int dy, ISurface* from, int sx, int sy, int w, int h) override {
        // kAdd, kSub and kMul use no rate in their formulas, so the 255 passed here, and in the
        // two calls below, never changes their result.
        graph::blend(graph::BlendOp::kAdd, to, dx, dy, from, sx, sy, w, h, 255);
    }
    void DrawSub(ISurface* to, int dx, int dy, ISurface* from, int sx, int sy, int w, int h) override {
        graph::blend(graph::BlendOp::kSub, to, dx, dy, from, sx, sy, w, h, 255);
    }
    void DrawMul(ISurface* to, int dx, int dy, ISurface* from, int sx, int sy, int w, int h) override {
        graph::blend(graph::BlendOp::kMul, to, dx, dy, from, sx, sy, w, h, 255);
    }
    void DrawAddRate(ISurface* to, int dx, int dy, ISurface* from, int sx, int sy, int w, int h, int rate) override {
        graph::blend(graph::BlendOp::kAddRate, to, dx, dy, from, sx, sy, w, h, rate);
    }
    void DrawMulRate(ISurface* to, int dx, int dy, ISurface* from, int sx, int sy, int w, int h, int rate) override {
        // Example: destination 200, source 128, rate 128. scale(200, 128) = 100, then mix(100,
        // 200, 128) = round((12800 + 25400) / 255) = 150.
        graph::blend(graph::BlendOp::kMulRate, to, dx, dy, from, sx, sy, w, h, rate);
    }
    void DrawAddAlphaMap(ISurface* to, int dx, int dy, ISurface* from, int sx, int sy, int w, int h) override {
        graph::blend(graph::BlendOp::kAlphaMapAdd, to, dx, dy, from, sx, sy, w, h, 255);
    }
    void DrawAddAlphaMapRate(ISurface* to, int dx, int dy, ISurface* from, int sx, int sy, int w, int h,
                             int rate) override {
        graph::blend(graph::BlendOp::kAlphaMapAddRate, to, dx, dy, from, sx, sy, w, h, rate);
    }
    void CopyPixels(ISurface* to, int dx, int dy, ISurface* from, int sx, int sy, int w, int h) override {
        graph::copy_pixels_32(to, dx, dy, from, sx, sy, w, h);
    }
    void BlendConstant(ISurface* to, int dx, int dy, ISurface* from, int sx, int sy, int w, int h, int a) override {
        graph::blend_constant(to, dx, dy, from, sx, sy, w, h, a);
    }
    void StretchCopy(ISurface* to, int dx, int dy, int dw, int dh, ISurface* from, float sx, float sy, float sw,
                     float sh) override {
        graph::stretch_copy(to, dx, dy, dw, dh, from, sx, sy, sw, sh);
    }
    void TiledBlend(ISurface* to, int dx, int dy, int dw, int dh, ISurface* from, int sx, int sy, int sw, int sh,
                    int ox, int oy, int a) override {
        graph::tiled_blend(to, dx, dy, dw, dh, from, sx, sy, sw, sh, ox, oy, a);
    }
    void BlurHorizontal(ISurface* to, int dx, int dy, ISurface* from, int sx, int sy, int w, int h, int k) override {
        graph::blur_horizontal(to, dx, dy, from, sx, sy, w, h, k);
    }
    void BlurVertical(ISurface* to, int dx, int dy, ISurface* from, int sx, int sy, int w, int h, int k) override {
        graph::blur_vertical(to, dx, dy, from, sx, sy, w, h, k);
    }
};

}  // namespace
}  // namespace host

// A null iid or an injected fault gives null. IID_IGraph3 yields a new Graph, IID_ILogoGraph
// whatever create_logo_graph returns, and any other iid null.
HOST_MODULE_EXPORT IInterface* CreateInterface(const GUID* iid) {
    if (!iid || platform::should_fail("Lattix.CreateInterface")) return nullptr;
    if (*iid == IID_IGraph3) return new host::Graph;
    if (*iid == IID_ILogoGraph) return host::create_logo_graph();
    return nullptr;
}
