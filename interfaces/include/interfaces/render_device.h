#pragma once
// The 3-D device the host lends to Direct3D draw plug-ins, reduced to what the sprite engine's
// view, its textures and its transitions use: textures, surfaces (render targets and depth
// surfaces), vertex buffers, the render, texture-stage and sampler states they set, pre-transformed
// vertices drawn as triangle strips, Clear, StretchRect, Present, and device loss with Reset.
//
// The tables and the numbers of states and values are this system's own. Numbers that stored
// data, vertex layouts or messages carry (formats, the vertex format code, usage bits) have their
// fixed values.
//
// Every operation answers a DxResult; a failed operation leaves its outputs null and changes no
// device state. Objects handed out through an output pointer carry one reference for the caller.
#include <cstdint>

#include "interfaces/iinterface.h"

namespace dx {

enum class DxResult : int32_t {
    kOk = 0,
    kFail = -1,
    kInvalidCall = -2,       // bad argument, wrong pool or object state for the call
    kOutOfVideoMemory = -3,  // no room, or larger than the device's maximum texture size
    kDeviceLost = -4,        // lost and not yet resettable
    kDeviceNotReset = -5,    // lost, and Reset may now be called
};
inline bool succeeded(DxResult r) { return r == DxResult::kOk; }
inline bool failed(DxResult r) { return r != DxResult::kOk; }

// Pixel formats. A8R8G8B8 is the byte order blue, green, red, alpha in memory: the engine's
// surface layout.
enum Format : uint32_t {
    kFormatUnknown = 0,
    kFormatA8R8G8B8 = 21,
    kFormatX8R8G8B8 = 22,  // the fourth byte is ignored when read and written as 255
    kFormatD16 = 80,       // 16-bit depth
};

// Where an object's memory lives. Default-pool objects do not survive a device loss: every one
// must be released before Reset can succeed. Managed objects survive it.
enum Pool : uint32_t {
    kPoolDefault = 0,
    kPoolManaged = 1,
};

// Usage bits (WriteOnly | Dynamic = 0x208 for the vertex buffers that are refilled every frame).
enum Usage : uint32_t {
    kUsageRenderTarget = 0x1,
    kUsageWriteOnly = 0x8,
    kUsageDynamic = 0x200,
};

// Vertex format bits and the one layout the engine draws with: pre-transformed vertices
// (screen pixels, no transform or lighting), one colour, one pair of texture coordinates.
enum Fvf : uint32_t {
    kFvfXyz = 0x2,
    kFvfXyzRhw = 0x4,
    kFvfDiffuse = 0x40,
    kFvfTex1 = 0x100,
};
inline constexpr uint32_t kFvfTransformedTextured = kFvfXyzRhw | kFvfDiffuse | kFvfTex1;  // 0x144

// One vertex of kFvfTransformedTextured, 28 bytes. x and y are in pixels with pixel centres on
// integer coordinates, so a quad whose corners sit at -0.5 covers whole pixels and maps texel
// centres onto pixel centres. diffuse is ARGB (alpha in the top byte).
struct TransformedVertex {
    float x, y, z, rhw;
    uint32_t diffuse;
    float u, v;
};
static_assert(sizeof(TransformedVertex) == 28);

enum PrimitiveType : uint32_t {
    kPrimitiveTriangleList = 1,
    kPrimitiveTriangleStrip = 2,
};

enum MultiSampleType : uint32_t {
    kMultiSampleNone = 0,
    kMultiSample2 = 2,
    kMultiSample4 = 4,
    kMultiSample8 = 8,
    kMultiSample16 = 16,
};

enum DeviceType : uint32_t {
    kDeviceTypeHardware = 1,
};

// Render states, each with its value type.
enum RenderState : uint32_t {
    kRsZEnable = 1,          // bool; default true. The devices have no depth test: drawing with it on fails.
    kRsZWriteEnable,         // bool; default true. Without a depth test nothing is written.
    kRsAlphaBlendEnable,     // bool; default false
    kRsSrcBlend,             // Blend; default kBlendOne
    kRsDestBlend,            // Blend; default kBlendZero
    kRsCullMode,             // Cull; default kCullCounterClockwise
};

// Which triangles are not drawn, by the turn of their corners on screen (y grows downwards). A
// strip's odd triangles are taken in swapped order, so a whole strip turns one way. The engine's
// quads run top-left, top-right, bottom-left: clockwise.
enum Cull : uint32_t {
    kCullNone = 1,
    kCullClockwise,
    kCullCounterClockwise,
};

// result = source * SrcBlend + destination * DestBlend, applied to colour and alpha alike.
enum Blend : uint32_t {
    kBlendZero = 1,
    kBlendOne,
    kBlendSrcAlpha,
    kBlendInvSrcAlpha,
};

// States of texture stage 0 (the only stage): how the texel and the vertex colour combine.
enum TextureStageState : uint32_t {
    kTssColorOp = 1,   // TextureOp; default kTopModulate
    kTssColorArg1,     // TextureArg; default kTaTexture
    kTssColorArg2,     // TextureArg; default kTaCurrent
    kTssAlphaOp,       // TextureOp; default kTopSelectArg1
    kTssAlphaArg1,     // TextureArg; default kTaTexture
    kTssAlphaArg2,     // TextureArg; default kTaCurrent
};

// kTopDisable as the colour op gives the vertex colour; as the alpha op, the vertex alpha.
// Modulate multiplies per channel: a * b / 255.
enum TextureOp : uint32_t {
    kTopDisable = 1,
    kTopSelectArg1,
    kTopSelectArg2,
    kTopModulate,
};

// At stage 0 "current" is the vertex colour. Without a texture bound, "texture" reads opaque white.
enum TextureArg : uint32_t {
    kTaDiffuse = 1,
    kTaCurrent,
    kTaTexture,
};

// Sampler states of sampler 0.
enum SamplerState : uint32_t {
    kSampAddressU = 1,   // TextureAddress; default kAddressWrap
    kSampAddressV,       // TextureAddress; default kAddressWrap
    kSampMagFilter,      // TextureFilter; default kFilterPoint
    kSampMinFilter,      // TextureFilter; default kFilterPoint
    kSampMipFilter,      // TextureFilter; default kFilterNone (textures have one level)
    kSampMaxAnisotropy,  // int; default 1
};

enum TextureAddress : uint32_t {
    kAddressWrap = 1,
    kAddressClamp,
};

// POINT takes the texel whose centre is nearest; LINEAR weighs the four nearest texel centres.
enum TextureFilter : uint32_t {
    kFilterNone = 0,
    kFilterPoint,
    kFilterLinear,
};

// Clear flags.
enum ClearFlag : uint32_t {
    kClearTarget = 0x1,
    kClearZBuffer = 0x2,
    kClearStencil = 0x4,
};

// Lock flags.
enum LockFlag : uint32_t {
    kLockDiscard = 0x2000,  // the old contents may be thrown away
};

// A rectangle in pixels, right and bottom exclusive.
struct Rect {
    int32_t left, top, right, bottom;
};

struct LockedRect {
    int32_t pitch;  // bytes per row
    void* bits;     // the first byte of the locked rectangle
};

struct SurfaceDesc {
    Format format;
    uint32_t usage;
    Pool pool;
    MultiSampleType multisample;
    uint32_t width, height;
};

struct VertexBufferDesc {
    uint32_t usage;
    Pool pool;
    uint32_t size;  // bytes
    uint32_t fvf;
};

}  // namespace dx

// An image of the device: a render target, a depth surface or a texture's level. Only surfaces
// made lockable (textures in the managed pool) can be locked.
class IDirect3DSurface9 : public IInterface {
public:
    virtual dx::DxResult GetDesc(dx::SurfaceDesc* desc) = 0;
    virtual dx::DxResult LockRect(dx::LockedRect* locked, const dx::Rect* rect, uint32_t flags) = 0;
    virtual dx::DxResult UnlockRect() = 0;
};

// A texture with one level. Locking level 0 gives its A8R8G8B8 pixels; the unlock uploads them.
class IDirect3DTexture9 : public IInterface {
public:
    virtual dx::DxResult GetLevelDesc(uint32_t level, dx::SurfaceDesc* desc) = 0;
    virtual dx::DxResult GetSurfaceLevel(uint32_t level, IDirect3DSurface9** surface) = 0;
    virtual dx::DxResult LockRect(uint32_t level, dx::LockedRect* locked, const dx::Rect* rect, uint32_t flags) = 0;
    virtual dx::DxResult UnlockRect(uint32_t level) = 0;
};

class IDirect3DVertexBuffer9 : public IInterface {
public:
    virtual dx::DxResult GetDesc(dx::VertexBufferDesc* desc) = 0;
    // offset and size in bytes; size 0 locks to the end.
    virtual dx::DxResult Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) = 0;
    virtual dx::DxResult Unlock() = 0;
};

// The object behind the device: asked what the adapter can do.
class IDirect3D9 : public IInterface {
public:
    // kOk when the adapter can render the format with that multisample type; quality_levels (may
    // be null) receives the number of quality levels.
    virtual dx::DxResult CheckDeviceMultiSampleType(uint32_t adapter, dx::DeviceType type, dx::Format format,
                                                    bool windowed, dx::MultiSampleType multisample,
                                                    uint32_t* quality_levels) = 0;
};

class IDirect3DDevice9 : public IInterface {
public:
    // kOk, kDeviceLost (wait) or kDeviceNotReset (release every default-pool object, then Reset).
    virtual dx::DxResult TestCooperativeLevel() = 0;
    // Restores a lost device with its former back buffer. Refused with kInvalidCall while any
    // default-pool object the caller made is still alive; the render target and depth surface go
    // back to the back buffer and its depth surface, and every state to its default.
    virtual dx::DxResult Reset() = 0;
    // Shows the back buffer.
    virtual dx::DxResult Present() = 0;
    virtual dx::DxResult GetDirect3D(IDirect3D9** d3d) = 0;

    // levels must be 1. A texture is lockable only in the managed pool, a render target only in the
    // default pool with kUsageRenderTarget. Sizes above the device's maximum give kOutOfVideoMemory.
    virtual dx::DxResult CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                       dx::Format format, dx::Pool pool, IDirect3DTexture9** texture) = 0;
    // length in bytes, a whole number of vertices of fvf.
    virtual dx::DxResult CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, dx::Pool pool,
                                            IDirect3DVertexBuffer9** buffer) = 0;
    // A default-pool render-target surface (a multisampled one is resolved with StretchRect).
    virtual dx::DxResult CreateRenderTarget(uint32_t width, uint32_t height, dx::Format format,
                                            dx::MultiSampleType multisample, uint32_t quality, bool lockable,
                                            IDirect3DSurface9** surface) = 0;
    virtual dx::DxResult CreateDepthStencilSurface(uint32_t width, uint32_t height, dx::Format format,
                                                   dx::MultiSampleType multisample, uint32_t quality, bool discard,
                                                   IDirect3DSurface9** surface) = 0;

    // Copies between render-target surfaces (textures' levels included), scaled with POINT or
    // LINEAR filtering. Null rectangles mean whole surfaces.
    virtual dx::DxResult StretchRect(IDirect3DSurface9* source, const dx::Rect* source_rect,
                                     IDirect3DSurface9* dest, const dx::Rect* dest_rect,
                                     dx::TextureFilter filter) = 0;

    // The current render target (index 0 only) and depth surface, with a reference for the caller.
    virtual dx::DxResult GetRenderTarget(uint32_t index, IDirect3DSurface9** surface) = 0;
    virtual dx::DxResult SetRenderTarget(uint32_t index, IDirect3DSurface9* surface) = 0;
    virtual dx::DxResult GetDepthStencilSurface(IDirect3DSurface9** surface) = 0;
    virtual dx::DxResult SetDepthStencilSurface(IDirect3DSurface9* surface) = 0;  // null: none

    // Drawing happens between BeginScene and EndScene; the host brackets its plug-ins' draws.
    virtual dx::DxResult BeginScene() = 0;
    virtual dx::DxResult EndScene() = 0;
    // Fills the whole render target (and depth surface) or the given rectangles. colour is ARGB.
    virtual dx::DxResult Clear(uint32_t rect_count, const dx::Rect* rects, uint32_t flags, uint32_t argb, float z,
                               uint32_t stencil) = 0;

    virtual dx::DxResult SetRenderState(dx::RenderState state, uint32_t value) = 0;
    virtual dx::DxResult SetTexture(uint32_t stage, IDirect3DTexture9* texture) = 0;  // stage 0; null unbinds
    virtual dx::DxResult SetTextureStageState(uint32_t stage, dx::TextureStageState state, uint32_t value) = 0;
    virtual dx::DxResult SetSamplerState(uint32_t sampler, dx::SamplerState state, uint32_t value) = 0;
    virtual dx::DxResult SetFVF(uint32_t fvf) = 0;
    // stride in bytes; offset in bytes from the start of the buffer.
    virtual dx::DxResult SetStreamSource(uint32_t stream, IDirect3DVertexBuffer9* buffer, uint32_t offset,
                                         uint32_t stride) = 0;
    // Draws primitive_count primitives from the stream's vertex start_vertex on. Only
    // kFvfTransformedTextured with stride 28 is drawn.
    virtual dx::DxResult DrawPrimitive(dx::PrimitiveType type, uint32_t start_vertex, uint32_t primitive_count) = 0;
};
