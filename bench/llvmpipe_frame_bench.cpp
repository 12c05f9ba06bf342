// SPDX-License-Identifier: MIT
// The same frames as BM_RoomFrame drawn by Mesa's llvmpipe on one thread, the
// yardstick for the software device: the program's five boxes, vertices and
// textures read back from its own device, the same views and sizes, point
// sampling with wrap, depth test less-or-equal, the same culling. Each frame
// clears, draws and reads the picture back into memory, as a frame of the
// device ends with the picture in the presentation's memory.
//
// An offscreen context on EGL's surfaceless platform renders into a frame
// buffer object. Without EGL, that platform or llvmpipe the benchmark skips
// and says why.
#include <benchmark/benchmark.h>

// First: our windows.h defines APIENTRY, which the GL headers then keep.
#include "bench/room_views.h"

#define GL_GLEXT_PROTOTYPES 1
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

using room_bench::Room;
using room_bench::View;

// One offscreen context, made once for the process: llvmpipe reads its
// settings when it loads. One rasteriser thread, as the device has one.
class Context {
public:
    static Context& Get() {
        static Context context;
        return context;
    }
    const std::string& Failure() const { return failure_; }

private:
    Context() {
        setenv("GALLIUM_DRIVER", "llvmpipe", 1);
        setenv("LP_NUM_THREADS", "1", 1);
        display_ =
            eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, nullptr, nullptr)) {
            failure_ = "no EGL display on the surfaceless platform";
            return;
        }
        // The surfaceless platform's configurations offer pbuffers, no windows.
        const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                     EGL_OPENGL_BIT, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint found = 0;
        if (!eglBindAPI(EGL_OPENGL_API) ||
            !eglChooseConfig(display_, attributes, &config, 1, &found) || found == 0) {
            failure_ = "no EGL configuration for OpenGL";
            return;
        }
        context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, nullptr);
        if (context_ == EGL_NO_CONTEXT ||
            !eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
            failure_ = "no OpenGL context without a surface";
            return;
        }
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        if (renderer == nullptr || std::strstr(renderer, "llvmpipe") == nullptr)
            failure_ = std::string("the renderer is not llvmpipe: ") +
                       (renderer != nullptr ? renderer : "(none)");
    }

    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    std::string failure_;
};

GLuint Compile(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// Direct3D's clip space: the matrix acts on row vectors, which GLSL reads
// as the transposed matrix acting on column vectors, and depth runs 0..w.
const char* const kVertexShader = R"(#version 120
attribute vec3 position;
attribute vec2 uv;
uniform mat4 worldViewProjection;
varying vec2 texel;
void main() {
    vec4 p = worldViewProjection * vec4(position, 1.0);
    gl_Position = vec4(p.x, p.y, 2.0 * p.z - p.w, p.w);
    texel = uv;
}
)";
const char* const kFragmentShader = R"(#version 120
uniform sampler2D picture;
varying vec2 texel;
void main() { gl_FragColor = texture2D(picture, texel); }
)";

// The room's GL objects: a frame buffer of the frame's size, one vertex
// buffer for the five boxes, their textures.
struct Scene {
    GLuint framebuffer = 0, colour = 0, depth = 0, program = 0, vertices = 0;
    GLint matrix = -1;
    std::vector<GLuint> textures;  // per box; 0: untextured
    std::vector<int> boxes;        // first vertex of each box drawn

    bool Build(Room& room, int width, int height, std::string* why) {
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glGenRenderbuffers(1, &colour);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            *why = "the frame buffer object is incomplete";
            return false;
        }

        program = glCreateProgram();
        glAttachShader(program, Compile(GL_VERTEX_SHADER, kVertexShader));
        glAttachShader(program, Compile(GL_FRAGMENT_SHADER, kFragmentShader));
        glBindAttribLocation(program, 0, "position");
        glBindAttribLocation(program, 1, "uv");
        glLinkProgram(program);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked) {
            *why = "the shaders do not link";
            return false;
        }
        glUseProgram(program);
        matrix = glGetUniformLocation(program, "worldViewProjection");
        glUniform1i(glGetUniformLocation(program, "picture"), 0);

        // The boxes' vertices and textures as the device holds them.
        std::vector<BoxVertex> all;
        for (TexturedBox* box : room.Boxes()) {
            if (box == nullptr || box->vertexBuffer == nullptr) continue;
            BYTE* data = nullptr;
            if (FAILED(box->vertexBuffer->Lock(0, BoxBufferBytes, &data, D3DLOCK_READONLY)))
                continue;
            boxes.push_back(static_cast<int>(all.size()));
            const auto* v = reinterpret_cast<const BoxVertex*>(data);
            all.insert(all.end(), v, v + BoxVertexCount);
            box->vertexBuffer->Unlock();
            textures.push_back(Upload(box->texture));
        }
        glGenBuffers(1, &vertices);
        glBindBuffer(GL_ARRAY_BUFFER, vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(BoxVertex)),
                     all.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BoxVertex),
                              reinterpret_cast<void*>(offsetof(BoxVertex, x)));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(BoxVertex),
                              reinterpret_cast<void*>(offsetof(BoxVertex, tu)));

        glViewport(0, 0, width, height);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // Direct3D culls counter-clockwise triangles as seen on the screen;
        // seen on the screen, GL's clockwise is the same.
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        glClearColor(0, 0, 0, 1);
        glClearDepth(1.0);
        return glGetError() == GL_NO_ERROR || (*why = "an OpenGL call failed", false);
    }

    static GLuint Upload(IDirect3DTexture8* texture) {
        if (texture == nullptr) return 0;
        D3DSURFACE_DESC desc;
        D3DLOCKED_RECT locked;
        if (FAILED(texture->GetLevelDesc(0, &desc)) ||
            FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)))
            return 0;
        std::vector<uint32_t> texels(static_cast<size_t>(desc.Width) * desc.Height);
        for (UINT y = 0; y < desc.Height; ++y)
            std::memcpy(&texels[static_cast<size_t>(y) * desc.Width],
                        static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch,
                        desc.Width * 4);
        texture->UnlockRect(0);
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        // ARGB words in memory are B, G, R, A bytes.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(desc.Width),
                     static_cast<GLsizei>(desc.Height), 0, GL_BGRA, GL_UNSIGNED_BYTE,
                     texels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        return name;
    }

    void Frame(const float* worldViewProjection, std::vector<uint32_t>& picture, int width,
               int height) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUniformMatrix4fv(matrix, 1, GL_FALSE, worldViewProjection);
        for (size_t i = 0; i < boxes.size(); ++i) {
            // Untextured boxes are drawn with no texture bound: black, as
            // the frame is only timed.
            glBindTexture(GL_TEXTURE_2D, textures[i]);
            // The three strips of TexturedBox::Draw: top, sides, bottom.
            glDrawArrays(GL_TRIANGLE_STRIP, boxes[i], 4);
            glDrawArrays(GL_TRIANGLE_STRIP, boxes[i] + 4, 10);
            glDrawArrays(GL_TRIANGLE_STRIP, boxes[i] + 14, 4);
        }
        glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, picture.data());
    }

    void Release() {
        glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
        glDeleteBuffers(1, &vertices);
        glDeleteProgram(program);
        glDeleteRenderbuffers(1, &colour);
        glDeleteRenderbuffers(1, &depth);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
    }
};

double ProcessMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

void LlvmpipeFrame(benchmark::State& state, const View& view, UINT width, UINT height) {
    Context& context = Context::Get();
    if (!context.Failure().empty()) {
        state.SkipWithError(("llvmpipe is not available: " + context.Failure()).c_str());
        return;
    }
    Room room(width, height);
    if (!room.Ready()) {
        state.SkipWithError("the room could not be started (device or textures)");
        return;
    }
    // One frame of the device sets its transforms; every world matrix of
    // the frame is a rotation by 0 (the identity).
    room.Frame(room_bench::ViewMatrix(view));
    D3DMATRIX viewMatrix, projection;
    room.Device()->GetTransform(D3DTS_VIEW, &viewMatrix);
    room.Device()->GetTransform(D3DTS_PROJECTION, &projection);
    D3DXMATRIX worldViewProjection;
    D3DXMatrixMultiply(&worldViewProjection, static_cast<const D3DXMATRIX*>(&viewMatrix),
                       static_cast<const D3DXMATRIX*>(&projection));

    Scene scene;
    std::string why;
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    if (!scene.Build(room, w, h, &why)) {
        scene.Release();
        state.SkipWithError(why.c_str());
        return;
    }
    std::vector<uint32_t> picture(static_cast<size_t>(w) * h);
    const float* m = &worldViewProjection._11;
    scene.Frame(m, picture, w, h);  // compiles the shaders

    const double before = ProcessMs();
    for (auto _ : state) scene.Frame(m, picture, w, h);
    const double cpuMs = ProcessMs() - before;

    size_t covered = 0;
    for (uint32_t p : picture) covered += (p & 0xFFFFFF) != 0;
    scene.Release();
    const double framePixels = double(w) * h;
    // Processor time of the whole process per frame: llvmpipe's thread too.
    state.counters["ms/frame"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
    state.counters["Mpix"] = benchmark::Counter(double(state.iterations()) * framePixels * 1e-6,
                                                benchmark::Counter::kIsRate);
    state.counters["covered%"] = 100.0 * double(covered) / framePixels;
}

const bool kRegistered = [] {
    for (const View& view : room_bench::kViews) {
        benchmark::RegisterBenchmark((std::string("BM_LlvmpipeFrame/") + view.name).c_str(),
                                     LlvmpipeFrame, view, 800u, 600u)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            (std::string("BM_LlvmpipeFrame/") + view.name + "/1600x1200").c_str(), LlvmpipeFrame,
            view, 1600u, 1200u)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
