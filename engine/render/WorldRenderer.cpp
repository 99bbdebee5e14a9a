#include "engine/render/WorldRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/CameraBackdrop.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

uint8_t Channel(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

float Mix(float a, float b, float t) { return a + (b - a) * t; }

// The hall: a warm ceiling light fading to the shop fronts, a horizon at 55% of the height and a
// tiled floor running towards it.
// The longest side of the simulated camera's picture, in pixels.
constexpr int CAMERA_IMAGE_LONG_SIDE = 1920;

// One texel of the hall of that size (rows from the top): red, green, blue and alpha into p.
void CameraImageTexel(int x, int y, int width, int height, uint8_t* p) {
    const float horizon = 0.45f * static_cast<float>(height);  // rows from the top
    const float fy = static_cast<float>(y);
    const float fx = static_cast<float>(x) / static_cast<float>(width);
    float r;
    float g;
    float b;
    if (fy < horizon) {
        const float t = fy / horizon;
        r = Mix(0.93f, 0.55f, t);
        g = Mix(0.88f, 0.47f, t);
        b = Mix(0.76f, 0.42f, t);
        // Shop windows: lit bands along the horizon.
        const bool window = t > 0.55f && std::fmod(fx * 6.0f, 1.0f) < 0.7f;
        if (window) {
            r = Mix(r, 0.98f, 0.5f);
            g = Mix(g, 0.90f, 0.5f);
            b = Mix(b, 0.62f, 0.5f);
        }
    } else {
        const float depth = (fy - horizon) / (static_cast<float>(height) - horizon);
        const float across = (fx - 0.5f) / std::max(depth, 0.02f);
        const float along = 1.0f / std::max(depth, 0.02f);
        const bool dark = (static_cast<int>(std::floor(across * 4.0f)) +
                           static_cast<int>(std::floor(along * 2.0f))) %
                              2 ==
                          0;
        const float shade = Mix(0.45f, 0.78f, depth) * (dark ? 0.9f : 1.0f);
        r = shade;
        g = shade * 0.97f;
        b = shade * 0.93f;
    }
    p[0] = Channel(r);
    p[1] = Channel(g);
    p[2] = Channel(b);
    p[3] = 255;
}

std::unique_ptr<Texture> MakeCameraImage(int width, int height) {
    auto image = std::make_unique<Texture>("CameraImage", width, height);
    std::vector<uint8_t>& pixels = image->Pixels();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            CameraImageTexel(x, y, width, height,
                             pixels.data() + (static_cast<size_t>(y) * width + x) * 4);
    return image;
}

// The size of the hall a view of that size shows: at most a phone screen's long side, which an
// anti-aliased photo target, four times the screen, stretches instead of holding a copy that
// large.
glm::ivec2 CameraImageSize(glm::ivec2 view) {
    const float fit = std::min(1.0f, static_cast<float>(CAMERA_IMAGE_LONG_SIDE) /
                                         static_cast<float>(std::max(view.x, view.y)));
    return {std::max(1, static_cast<int>(std::lround(static_cast<float>(view.x) * fit))),
            std::max(1, static_cast<int>(std::lround(static_cast<float>(view.y) * fit)))};
}

bool Shows(const Camera& camera, int layer) {
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(camera.CullingMask) >> layer) & 1u);
}

struct Quad {
    const SpriteRenderer* Renderer;
    glm::vec2 Origin;  // picture pixels of the sprite's bottom-left corner
    glm::vec2 Right;   // to its bottom-right corner
    glm::vec2 Up;      // to its top-left corner
    float Depth;
};

// The sprite's corners on the picture, or false when any lies behind the near plane.
bool Project(const Camera& camera, const SpriteRenderer& renderer, glm::vec2 toPicture,
             Quad& quad) {
    const Rect& rect = renderer.GetSprite()->GetRect();
    if (rect.Height <= 0) return false;
    const float h = WorldRenderer::SPRITE_HEIGHT;
    const float w = h * rect.Width / rect.Height;
    const glm::mat4 world = renderer.GetTransform().LocalToWorldMatrix();
    auto corner = [&](float x, float y, glm::vec2& out) {
        const glm::vec3 screen =
            camera.WorldToScreenPoint(glm::vec3(world * glm::vec4(x, y, 0.0f, 1.0f)));
        out = glm::vec2(screen) * toPicture;
        return camera.Orthographic || screen.z >= camera.NearClipPlane;
    };
    glm::vec2 a;
    glm::vec2 b;
    glm::vec2 c;
    if (!corner(-w / 2, -h / 2, a) || !corner(w / 2, -h / 2, b) || !corner(-w / 2, h / 2, c))
        return false;
    quad = {&renderer, a, b - a, c - a,
            camera.WorldToScreenPoint(renderer.GetTransform().Position()).z};
    return true;
}

// Draws the sprite's quad with its texture, tinted, blended over the target (rows from the
// top; the quad in pixels from the bottom). A sprite has no back: seen from behind (its quad
// mirrored) it shows its front.
void DrawQuad(const Quad& quad, RenderDevice& device) {
    const Sprite& sprite = *quad.Renderer->GetSprite();
    const float det = quad.Right.x * quad.Up.y - quad.Right.y * quad.Up.x;
    if (std::abs(det) < 1e-6f) return;
    const float height = static_cast<float>(device.Size().y);
    auto onTarget = [height](glm::vec2 p) { return glm::vec2(p.x, height - p.y); };
    const glm::vec2 bottomLeft = quad.Origin;
    const glm::vec2 bottomRight = quad.Origin + quad.Right;
    const glm::vec2 topLeft = quad.Origin + quad.Up;
    const glm::vec2 topRight = topLeft + quad.Right;
    std::array<glm::vec2, 4> corners{onTarget(topLeft), onTarget(topRight), onTarget(bottomRight),
                                     onTarget(bottomLeft)};
    if (det < 0) corners = {corners[1], corners[0], corners[3], corners[2]};
    device.DrawPicture(*sprite.GetTexture(), sprite.GetRect(), corners, quad.Renderer->GetColor());
}

// Where the camera stands, as the mesh drawing needs it for every corner: its pose inverted
// once, its projection and the scale from its screen to the picture.
struct Eye {
    glm::vec3 Position;
    glm::quat ToLocal;  // world directions into the camera's (x right, y up, z forward)
    bool Orthographic;
    float Near;
    glm::vec2 Extent;  // world units of the view's half width and height at depth 1 (or at any
                       // depth when orthographic)
    glm::vec2 HalfPicture;
};

Eye MakeEye(const Camera& camera, glm::ivec2 picture) {
    const Transform& t = camera.GetTransform();
    const float half = camera.Orthographic ? camera.OrthographicSize
                                           : std::tan(glm::radians(camera.FieldOfView) * 0.5f);
    return {t.Position(),
            glm::inverse(t.Rotation()),
            camera.Orthographic,
            camera.NearClipPlane,
            {half * camera.Aspect(), half},
            {static_cast<float>(picture.x) * 0.5f, static_cast<float>(picture.y) * 0.5f}};
}

// A point in camera space onto the picture (pixels from the bottom-left), as
// Camera::WorldToScreenPoint places it scaled to the picture.
glm::vec2 OnPicture(const Eye& eye, const glm::vec3& local) {
    const float depth = eye.Orthographic ? 1.0f : std::max(local.z, 1e-6f);
    const glm::vec2 ndc = glm::vec2(local) / (eye.Extent * depth);
    return (ndc + 1.0f) * eye.HalfPicture;
}

// A fixed light in the world, from above, to the left and from -z (over the left shoulder of a
// camera looking along +z, as the arenas' cameras do); faces turned away from it keep the
// ambient part.
constexpr glm::vec3 TOWARDS_LIGHT{-0.35f, 0.6f, -0.72f};
constexpr float AMBIENT = 0.45f;

// A flat face of a primitive in its object's space: three or four corners in order around it,
// and its outward normal.
struct Face {
    glm::vec3 Corners[4];
    int Count;
    glm::vec3 Normal;
};

const std::vector<Face>& CubeFaces() {
    static const std::vector<Face> faces = [] {
        std::vector<Face> list;
        for (int axis = 0; axis < 3; ++axis)
            for (float side : {-0.5f, 0.5f}) {
                glm::vec3 normal(0.0f);
                normal[axis] = side * 2;
                glm::vec3 u(0.0f);
                glm::vec3 v(0.0f);
                u[(axis + 1) % 3] = 0.5f;
                v[(axis + 2) % 3] = 0.5f;
                if (side < 0) std::swap(u, v);
                const glm::vec3 centre = normal * 0.5f;
                list.push_back(
                    {{centre - u - v, centre + u - v, centre + u + v, centre - u + v}, 4, normal});
            }
        return list;
    }();
    return faces;
}

// A sphere of radius 0.5 as rings of flat faces (triangles at the poles).
const std::vector<Face>& SphereFaces() {
    static const std::vector<Face> faces = [] {
        constexpr int SEGMENTS = 16;
        constexpr int RINGS = 10;
        auto at = [](int ring, int segment) {
            const float theta = glm::pi<float>() * static_cast<float>(ring) / RINGS;
            const float phi = glm::two_pi<float>() * static_cast<float>(segment) / SEGMENTS;
            return 0.5f * glm::vec3(std::sin(theta) * std::cos(phi), std::cos(theta),
                                    std::sin(theta) * std::sin(phi));
        };
        std::vector<Face> list;
        for (int ring = 0; ring < RINGS; ++ring)
            for (int segment = 0; segment < SEGMENTS; ++segment) {
                const glm::vec3 a = at(ring, segment);
                const glm::vec3 b = at(ring, segment + 1);
                const glm::vec3 c = at(ring + 1, segment + 1);
                const glm::vec3 d = at(ring + 1, segment);
                Face face{};
                if (ring == 0)
                    face = {{a, c, d, d}, 3, {}};
                else if (ring == RINGS - 1)
                    face = {{a, b, d, d}, 3, {}};
                else
                    face = {{a, b, c, d}, 4, {}};
                glm::vec3 centre(0.0f);
                for (int i = 0; i < face.Count; ++i) centre += face.Corners[i];
                face.Normal = glm::normalize(centre);
                list.push_back(face);
            }
        return list;
    }();
    return faces;
}

// The quad lies in the object's xy plane; it is drawn from both sides.
const std::vector<Face>& QuadFaces() {
    static const std::vector<Face> faces{
        {{{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}}, 4, {0, 0, -1}}};
    return faces;
}

// Draws the mesh's faces that look towards the camera, each lit by how it faces the light,
// cut at the near plane in perspective. A convex shape's front faces never overlap, so their
// order does not matter.
void DrawMesh(const Eye& eye, const MeshRenderer& renderer, RenderDevice& device) {
    const Color& colour = renderer.GetMaterial().MainColor;
    if (Channel(colour.A) == 0) return;
    const float height = eye.HalfPicture.y * 2;
    const Transform& transform = renderer.GetTransform();
    const glm::mat4 world = transform.LocalToWorldMatrix();
    // A shape scaled flat to nothing along an axis shows nothing (and has no normals).
    if (std::abs(glm::determinant(glm::mat3(world))) < 1e-12f) return;
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(world)));
    const std::vector<Face>* faces = &CubeFaces();
    if (renderer.Mesh == PrimitiveMesh::SPHERE) faces = &SphereFaces();
    if (renderer.Mesh == PrimitiveMesh::QUAD) faces = &QuadFaces();
    const bool twoSided = renderer.Mesh == PrimitiveMesh::QUAD;
    for (const Face& face : *faces) {
        glm::vec3 local[4];
        for (int i = 0; i < face.Count; ++i)
            local[i] =
                eye.ToLocal * (glm::vec3(world * glm::vec4(face.Corners[i], 1.0f)) - eye.Position);
        glm::vec3 normal = glm::normalize(normals * face.Normal);
        // Facing the camera: the face's normal against the sight line to it.
        const glm::vec3 sight = eye.Orthographic ? glm::vec3(0, 0, 1) : local[0];
        const float facing = glm::dot(eye.ToLocal * normal, sight);
        if (facing >= 0) {
            if (!twoSided) continue;
            normal = -normal;
        }
        glm::vec3 clipped[5];
        int count = 0;
        if (eye.Orthographic) {
            std::copy(local, local + face.Count, clipped);
            count = face.Count;
        } else {
            for (int i = 0; i < face.Count; ++i) {
                const glm::vec3& a = local[i];
                const glm::vec3& b = local[(i + 1) % face.Count];
                const bool aIn = a.z >= eye.Near;
                if (aIn) clipped[count++] = a;
                if (aIn != (b.z >= eye.Near))
                    clipped[count++] = a + (b - a) * ((eye.Near - a.z) / (b.z - a.z));
            }
            if (count < 3) continue;
        }
        glm::vec2 corners[5];
        for (int i = 0; i < count; ++i) {
            corners[i] = OnPicture(eye, clipped[i]);
            corners[i].y = height - corners[i].y;
        }
        const float light =
            AMBIENT +
            (1 - AMBIENT) * std::max(0.0f, glm::dot(normal, glm::normalize(TOWARDS_LIGHT)));
        device.FillPolygon(corners, count,
                           {colour.R * light, colour.G * light, colour.B * light, colour.A});
    }
}

// A particle as drawn: a square facing the camera, in target pixels (rows from the top).
struct Dot {
    glm::vec2 Centre;
    float Size;
    Color Tint;
    const Texture* Picture;
    Rect Part;
};

// One thing to draw in painter's order: a sprite's quad, a mesh or a particle, at its centre's
// depth.
struct Drawable {
    float Depth;
    const Quad* Sprite;
    const MeshRenderer* Mesh;
    const Dot* Particle = nullptr;
};

// A soft round dot, white, its alpha falling off towards the edge: the default particle.
const Texture& SoftDot() {
    static const Texture dot = [] {
        constexpr int SIZE = 32;
        std::vector<uint8_t> pixels(SIZE * SIZE * 4, 255);
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x) {
                const float dx = (static_cast<float>(x) + 0.5f) / SIZE * 2 - 1;
                const float dy = (static_cast<float>(y) + 0.5f) / SIZE * 2 - 1;
                const float d = std::sqrt(dx * dx + dy * dy);
                pixels[(static_cast<size_t>(y) * SIZE + x) * 4 + 3] =
                    Channel(std::clamp(1.0f - d, 0.0f, 1.0f) * 1.6f);
            }
        return Texture("ParticleDot", SIZE, SIZE, std::move(pixels));
    }();
    return dot;
}

// The particles of the systems the camera shows, projected.
std::vector<Dot> ParticleDots(const Camera& camera, const Eye& eye, glm::vec2 toPicture,
                              float height, std::vector<float>& depths) {
    std::vector<Dot> dots;
    const float perUnit =
        camera.Orthographic ? eye.HalfPicture.y / camera.OrthographicSize
                            : eye.HalfPicture.y / std::tan(glm::radians(camera.FieldOfView) * 0.5f);
    std::vector<ParticleRenderer::DrawnParticle> particles;
    for (ParticleRenderer* system : Engine::Current().FindObjectsOfType<ParticleRenderer>()) {
        if (!system->IsActiveAndEnabled() || !Shows(camera, system->Owner().Layer)) continue;
        const Sprite* sprite = system->ParticleSprite.get();
        const Texture* picture =
            sprite && sprite->GetTexture() ? sprite->GetTexture().get() : &SoftDot();
        const Rect part = sprite && sprite->GetTexture()
                              ? sprite->GetRect()
                              : Rect{0, 0, static_cast<float>(picture->Width()),
                                     static_cast<float>(picture->Height())};
        particles.clear();
        system->AppendDrawn(particles);
        for (const ParticleRenderer::DrawnParticle& particle : particles) {
            const glm::vec3 screen = camera.WorldToScreenPoint(particle.Position);
            if (!camera.Orthographic && screen.z < camera.NearClipPlane) continue;
            const float depth = camera.Orthographic ? 1.0f : screen.z;
            const glm::vec2 at = glm::vec2(screen) * toPicture;
            dots.push_back({{at.x, height - at.y},
                            particle.Size * perUnit / depth,
                            particle.Tint,
                            picture,
                            part});
            depths.push_back(screen.z);
        }
    }
    return dots;
}

void DrawDot(const Dot& dot, RenderDevice& device) {
    const float half = dot.Size * 0.5f;
    if (half < 0.25f) return;
    const glm::vec2 c = dot.Centre;
    device.DrawPicture(*dot.Picture, dot.Part,
                       {glm::vec2{c.x - half, c.y - half},
                        {c.x + half, c.y - half},
                        {c.x + half, c.y + half},
                        {c.x - half, c.y + half}},
                       dot.Tint);
}

}  // namespace

const Texture& WorldRenderer::CameraImage(int width, int height) {
    // The window asks for one size every frame and a picture for another now and then.
    static std::unique_ptr<Texture> cached[2];
    for (auto& image : cached)
        if (image && image->Width() == width && image->Height() == height) return *image;
    std::swap(cached[0], cached[1]);
    cached[0] = MakeCameraImage(std::max(1, width), std::max(1, height));
    return *cached[0];
}

Rect WorldRenderer::LivePart(int pictureWidth, int pictureHeight, glm::ivec2 view) {
    const float w = static_cast<float>(std::max(1, pictureWidth));
    const float h = static_cast<float>(std::max(1, pictureHeight));
    const float scale = std::max(static_cast<float>(std::max(1, view.x)) / w,
                                 static_cast<float>(std::max(1, view.y)) / h);
    const float shownW = std::min(w, static_cast<float>(view.x) / scale);
    const float shownH = std::min(h, static_cast<float>(view.y) / scale);
    return {(w - shownW) * 0.5f, (h - shownH) * 0.5f, shownW, shownH};
}

void WorldRenderer::Draw(const Camera& camera, RenderDevice& device) {
    DrawView(camera, device, false);
}

void WorldRenderer::DrawView(const Camera& camera, RenderDevice& device, bool onScreen) {
    const glm::ivec2 size = device.Size();
    if (size.x <= 0 || size.y <= 0) return;
    const CameraBackdrop* backdrop = camera.GetComponent<CameraBackdrop>();
    const Texture* live = backdrop && backdrop->IsShowing() ? backdrop->LivePicture() : nullptr;
    if (live && onScreen && backdrop->LivePictureUnderScreen()) {
        // The platform shows the picture under the screen itself: the view lets it through.
        device.Clear({0, 0, 0, 0});
    } else if (backdrop && backdrop->IsShowing()) {
        // The phone camera's own picture where the platform gives one, else the simulated
        // hall. A picture drawn in bands takes the hall's texels as each band shows them
        // instead of holding the hall whole.
        const PixelRect whole{0, 0, size.x, size.y};
        device.Clear({0, 0, 0, 1});
        if (live) {
            device.DrawPicture(*live, LivePart(live->Width(), live->Height(), size), whole,
                               {1, 1, 1, 1});
        } else if (const glm::ivec2 hall = CameraImageSize(size); device.DrawsInBands()) {
            device.DrawGenerated(
                hall,
                [hall](int x, int y, uint8_t* p) { CameraImageTexel(x, y, hall.x, hall.y, p); },
                whole);
        } else {
            device.DrawPicture(CameraImage(hall.x, hall.y),
                               {0, 0, static_cast<float>(hall.x), static_cast<float>(hall.y)},
                               whole, {1, 1, 1, 1});
        }
    } else {
        device.Clear(camera.ClearColor);
    }

    const glm::vec2 toPicture(
        static_cast<float>(size.x) / static_cast<float>(std::max(1, camera.PixelWidth())),
        static_cast<float>(size.y) / static_cast<float>(std::max(1, camera.PixelHeight())));
    std::vector<Quad> quads;
    for (SpriteRenderer* renderer : Engine::Current().FindObjectsOfType<SpriteRenderer>()) {
        if (!renderer->IsActiveAndEnabled() || !renderer->GetSprite() ||
            !renderer->GetSprite()->GetTexture() || !Shows(camera, renderer->Owner().Layer))
            continue;
        Quad quad;
        if (Project(camera, *renderer, toPicture, quad)) quads.push_back(quad);
    }
    const Eye eye = MakeEye(camera, size);
    std::vector<Drawable> drawables;
    drawables.reserve(quads.size());
    for (const Quad& quad : quads) drawables.push_back({quad.Depth, &quad, nullptr});
    for (MeshRenderer* renderer : Engine::Current().FindObjectsOfType<MeshRenderer>()) {
        if (!renderer->IsActiveAndEnabled() || !Shows(camera, renderer->Owner().Layer)) continue;
        const float depth = (eye.ToLocal * (renderer->GetTransform().Position() - eye.Position)).z;
        drawables.push_back({depth, nullptr, renderer});
    }
    std::vector<float> dotDepths;
    const std::vector<Dot> dots =
        ParticleDots(camera, eye, toPicture, static_cast<float>(size.y), dotDepths);
    for (size_t i = 0; i < dots.size(); ++i)
        drawables.push_back({dotDepths[i], nullptr, nullptr, &dots[i]});
    std::stable_sort(drawables.begin(), drawables.end(),
                     [](const Drawable& a, const Drawable& b) { return a.Depth > b.Depth; });
    for (const Drawable& drawable : drawables) {
        if (drawable.Sprite)
            DrawQuad(*drawable.Sprite, device);
        else if (drawable.Mesh)
            DrawMesh(eye, *drawable.Mesh, device);
        else
            DrawDot(*drawable.Particle, device);
    }
}

void WorldRenderer::Draw(const Camera& camera, Texture& picture) {
    if (picture.Width() == 0 || picture.Height() == 0) return;
    std::unique_ptr<RenderDevice> device = RenderDevice::ForPicture(picture);
    if (!device) return;
    Draw(camera, *device);
    device->FinishFrame();
}

const Camera* WorldRenderer::ScreenCamera() {
    const Camera* chosen = Camera::Main();
    if (!chosen || chosen->TargetTexture)
        for (Camera* camera : Engine::Current().FindObjectsOfType<Camera>())
            if (camera->IsActiveAndEnabled() && !camera->TargetTexture) {
                chosen = camera;
                break;
            }
    return chosen && !chosen->TargetTexture ? chosen : nullptr;
}

void WorldRenderer::DrawScreen(RenderDevice& device) {
    if (const Camera* camera = ScreenCamera()) DrawView(*camera, device, true);
}

void WorldRenderer::DrawScreen(Texture& picture) {
    if (const Camera* camera = ScreenCamera()) Draw(*camera, picture);
}

}  // namespace engine
