// The GL ES renderer on Mesa's software rasteriser, offscreen: scenes drawn into a screenshot
// and the pixels checked where the camera and the UI layout put things.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObject.h"
#include "tests/engine/render/gl/GlSceneKit.h"

namespace {

using engine::Color;
using engine::Vector3;
using gltest::Byte;
using gltest::Rgb;

constexpr int WIDTH = 450;
constexpr int HEIGHT = 800;
const Color SKY{0.2f, 0.4f, 0.8f, 1.0f};

engine::Camera* MakeCamera(Vector3 position) {
  auto* object = engine::SceneObject::Create("Main Camera");
  object->GetTransform().SetPosition(position);
  auto* camera = object->AddComponent<engine::Camera>();
  camera->SetMain(true);
  camera->SetBackgroundColor(SKY);
  return camera;
}

engine::MeshRenderer* MakeBox(const char* name, Vector3 position, Color color, const engine::MeshPtr& mesh) {
  auto* object = engine::SceneObject::Create(name);
  object->GetTransform().SetPosition(position);
  auto* renderer = object->AddComponent<engine::MeshRenderer>();
  renderer->SetMesh(mesh);
  renderer->SetColor(color);
  return renderer;
}

// A rectangle of the canvas (1334 units high) with its lower-left corner at (x, y).
engine::ui::RectTransform* MakeRect(engine::Component& parent, const char* name, float x, float y, float w, float h) {
  auto* rect = engine::ui::CreateUiObject(name, &parent.GetTransform());
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({0, 0});
  rect->SetOffsetMin({x, y});
  rect->SetOffsetMax({x + w, y + h});
  return rect;
}

// The pixel a world point lands on.
engine::Vector2 ScreenPoint(const engine::Camera& camera, Vector3 world) {
  const Vector3 v = camera.WorldToViewportPoint(world);
  return {v.x * WIDTH, v.y * HEIGHT};
}

class GlRendererTest : public ::testing::Test {
 protected:
  // Draws one frame into a screenshot and reads it back.
  gltest::Image Shoot(engine::sdl::SdlPlatform& platform, engine::Engine& engine, const std::string& name) {
    const std::string path = gltest::OutputPath(_temp.Path(), name);
    platform.RequestScreenshot(path);
    engine.Frame();
    gltest::Image image;
    EXPECT_TRUE(platform.LastScreenshotWritten()) << path;
    EXPECT_TRUE(image.Load(path)) << path;
    EXPECT_EQ(image.width, WIDTH);
    EXPECT_EQ(image.height, HEIGHT);
    return image;
  }

  sdltest::TempDir _temp;
};

// A lit box in front of the camera, a UI panel and a text: each shows where it should.
TEST_F(GlRendererTest, DrawsTheBoxWhereTheCameraPutsItThenTheUiOnTop) {
  GLTEST_ENGINE_OR_SKIP(platform, engine, _temp.Path(), WIDTH, HEIGHT);
  ASSERT_TRUE(platform->Renderer().HasFont()) << "the build bakes the text atlas into " << SNOWLARK_ASSETS_DIR;

  engine::Camera* camera = MakeCamera({0, 0, -5});
  const Color red{0.8f, 0.1f, 0.1f, 1.0f};
  MakeBox("Box", {0.6f, 0.8f, 0}, red, engine::MeshFactory::Box());
  // The light travels along +z, straight onto the box's face towards the camera.
  auto* sun = engine::SceneObject::Create("Sun")->AddComponent<engine::DirectionalLight>();
  sun->SetAmbientColor({0.2f, 0.2f, 0.2f, 1});

  auto* canvas = engine::SceneObject::Create("Canvas")->AddComponent<engine::ui::Canvas>();
  // 1334 units over 800 pixels: the panel's 60 x 120 unit corner at (40, 100) is 36 x 72 pixels at (24, 60).
  auto* panel = MakeRect(*canvas, "Panel", 40, 100, 60, 120)->GetSceneObject().AddComponent<engine::ui::Image>();
  panel->SetColor({1.0f, 0.9f, 0.0f, 1.0f});
  auto* label = MakeRect(*canvas, "Label", 100, 900, 500, 200)->GetSceneObject().AddComponent<engine::ui::Text>();
  label->SetText("SNOW 123");
  label->SetFontSize(120);
  label->SetColor(Color::White());
  label->SetAlignment(engine::ui::TextAlignment::MiddleCenter);

  const gltest::Image image = Shoot(*platform, engine, "renderer-scene.png");

  // The box: its face takes the full light plus the ambient, 1.2 times its colour.
  const engine::Vector2 box = ScreenPoint(*camera, {0.6f, 0.8f, -0.5f});
  const Rgb lit{Byte(0.8f * 1.2f), Byte(0.1f * 1.2f), Byte(0.1f * 1.2f)};
  EXPECT_TRUE(gltest::Near(image.At(static_cast<int>(box.x), static_cast<int>(box.y)), lit, 3)) << "box centre";
  // Its edges: the face spans +-0.5 around the centre; just inside and just outside.
  const engine::Vector2 corner = ScreenPoint(*camera, {0.6f + 0.5f, 0.8f + 0.5f, -0.5f});
  EXPECT_TRUE(gltest::Near(image.At(static_cast<int>(corner.x) - 2, static_cast<int>(corner.y) - 2), lit, 3)) << "inside the corner";
  const Rgb sky{Byte(SKY.r), Byte(SKY.g), Byte(SKY.b)};
  EXPECT_TRUE(gltest::Near(image.At(static_cast<int>(corner.x) + 3, static_cast<int>(corner.y) + 3), sky, 2)) << "outside the corner";
  EXPECT_TRUE(gltest::Near(image.At(10, HEIGHT - 10), sky, 2)) << "the camera's background";

  // The panel: 36 x 72 pixels from (24, 60).
  const Rgb yellow{255, Byte(0.9f), 0};
  EXPECT_TRUE(gltest::Near(image.At(24 + 18, 60 + 36), yellow, 1)) << "panel centre";
  EXPECT_TRUE(gltest::Near(image.At(24, 60), yellow, 1)) << "panel's lower-left pixel";
  EXPECT_TRUE(gltest::Near(image.At(24 + 35, 60 + 71), yellow, 1)) << "panel's upper-right pixel";
  EXPECT_TRUE(gltest::Near(image.At(23, 60), sky, 2)) << "left of the panel";
  EXPECT_TRUE(gltest::Near(image.At(24 + 36, 60 + 72), sky, 2)) << "above and right of the panel";

  // The text: white ink inside its rectangle (60..360 x 540..660 pixels), sky elsewhere around.
  int ink = 0, stray = 0;
  for (int y = 500; y < 700; ++y)
    for (int x = 0; x < WIDTH; ++x) {
      const Rgb p = image.At(x, y);
      const bool white = p.r > 240 && p.g > 240 && p.b > 240;
      const bool inside = x >= 60 && x < 360 && y >= 540 && y < 660;
      if (white && inside) ++ink;
      if (white && !inside) ++stray;
    }
  EXPECT_GT(ink, 1500) << "the glyphs of \"SNOW 123\" show";
  EXPECT_EQ(stray, 0) << "no ink outside the text's rectangle";

  const engine::gl::FrameStats& stats = platform->Renderer().LastFrameStats();
  EXPECT_EQ(stats.meshesDrawn, 1);
  EXPECT_EQ(stats.uiQuads, 1 + stats.glyphs);
  EXPECT_EQ(stats.glyphs, 7) << "\"SNOW 123\" without the space";
  EXPECT_EQ(stats.drawCalls, 2) << "one for the box, one for the whole UI";
}

TEST_F(GlRendererTest, FogHidesFarSurfacesInItsColour) {
  GLTEST_ENGINE_OR_SKIP(platform, engine, _temp.Path(), WIDTH, HEIGHT);
  engine::Camera* camera = MakeCamera({0, 0, -5});
  engine::FogSettings& fog = engine.GetRenderWorld().Settings().fog;
  fog.enabled = true;
  fog.color = {0.9f, 0.9f, 0.95f, 1.0f};
  fog.start = 10;
  fog.end = 30;
  const auto box = engine::MeshFactory::Box();
  const Color green{0.1f, 0.6f, 0.1f, 1.0f};
  engine::Material unlit{green, true};
  MakeBox("Near", {-1, 0, 0}, green, box)->SetMaterial(unlit);       // 4.5 from the camera: clear
  MakeBox("Middle", {2, 0, 15.5f}, green, box)->SetMaterial(unlit);  // 20: half fog
  MakeBox("Far", {1, 3, 45}, green, box)->SetMaterial(unlit);        // past the end: fog only

  const gltest::Image image = Shoot(*platform, engine, "renderer-fog.png");
  const auto at = [&](Vector3 p) {
    const engine::Vector2 s = ScreenPoint(*camera, p);
    return image.At(static_cast<int>(s.x), static_cast<int>(s.y));
  };
  EXPECT_TRUE(gltest::Near(at({-1, 0, -0.5f}), {Byte(0.1f), Byte(0.6f), Byte(0.1f)}, 2)) << "before the fog starts";
  // The middle box's face point (2, 0, 15) is sqrt(4 + 400) = 20.1 from the camera.
  const float amount = (std::sqrt(4.0f + 400.0f) - 10.0f) / 20.0f;
  const Rgb expectedMiddle{Byte(0.1f + (0.9f - 0.1f) * amount), Byte(0.6f + (0.9f - 0.6f) * amount),
                           Byte(0.1f + (0.95f - 0.1f) * amount)};
  EXPECT_TRUE(gltest::Near(at({2, 0, 15}), expectedMiddle, 3)) << "half way into the fog";
  EXPECT_TRUE(gltest::Near(at({1, 3, 44.5f}), {Byte(0.9f), Byte(0.9f), Byte(0.95f)}, 2)) << "past the fog's end";
}

TEST_F(GlRendererTest, ParticlesFaceTheCameraAsSoftRoundFlakes) {
  GLTEST_ENGINE_OR_SKIP(platform, engine, _temp.Path(), WIDTH, HEIGHT);
  engine::Camera* camera = MakeCamera({0, 0, -5});
  // The camera looks down at 30 degrees: a flake still shows as a disc, not a tilted quad.
  camera->GetTransform().SetEulerAngles({30, 0, 0});
  auto* emitter = engine::SceneObject::Create("Snow");
  emitter->GetTransform().SetPosition(camera->GetTransform().Position() + camera->GetTransform().Forward() * 4.0f);
  auto* snow = emitter->AddComponent<engine::ParticleSystem>();
  snow->SetStartSpeed(0);
  snow->SetStartSize(1.0f);
  snow->SetStartLifetime(100);
  snow->SetEmissionRate(60);
  snow->SetStartColor({1, 1, 1, 1});
  engine.Frame();  // one flake is emitted
  ASSERT_GE(snow->ParticleCount(), 1);
  snow->Stop();

  const gltest::Image image = Shoot(*platform, engine, "renderer-particles.png");
  const engine::Vector2 centre = ScreenPoint(*camera, snow->WorldPosition(snow->Particles()[0]));
  EXPECT_TRUE(gltest::Near(image.At(static_cast<int>(centre.x), static_cast<int>(centre.y)), {255, 255, 255}, 2)) << "the flake's middle";
  // A flake one unit across at 4 units: its radius on screen, and the corner of its quad stays sky.
  const float radius = 0.5f / (4.0f * std::tan(30.0f * engine::Mathf::Deg2Rad)) * (HEIGHT * 0.5f);
  const Rgb sky{Byte(SKY.r), Byte(SKY.g), Byte(SKY.b)};
  EXPECT_TRUE(gltest::Near(image.At(static_cast<int>(centre.x + radius * 0.9f), static_cast<int>(centre.y + radius * 0.9f)), sky, 2))
      << "the quad's corner is outside the disc";
  EXPECT_TRUE(gltest::Near(image.At(static_cast<int>(centre.x + radius * 0.3f), static_cast<int>(centre.y)), {255, 255, 255}, 2))
      << "inside the disc";
  EXPECT_EQ(platform->Renderer().LastFrameStats().particlesDrawn, snow->ParticleCount());
}

TEST_F(GlRendererTest, ManyRenderersOfOneMeshAreOneUploadAndOneDrawCall) {
  GLTEST_ENGINE_OR_SKIP(platform, engine, _temp.Path(), WIDTH, HEIGHT);
  MakeCamera({0, 3, -8});
  const auto tile = engine::MeshFactory::Box({1, 0.2f, 1});
  const auto snowman = engine::MeshFactory::Sphere(0.4f);
  for (int row = 0; row < 30; ++row)
    for (int lane = 0; lane < 2; ++lane)
      MakeBox("Tile", {lane - 0.5f, 0, row - 5.0f}, {0.9f, 0.9f, 1, 1}, tile);
  for (int i = 0; i < 3; ++i) MakeBox("Snowman", {0.5f, 0.5f, 14.0f + 5 * i}, {1, 1, 1, 1}, snowman);
  auto* canvas = engine::SceneObject::Create("Canvas")->AddComponent<engine::ui::Canvas>();
  for (int i = 0; i < 20; ++i) {
    auto* image = MakeRect(*canvas, "Button", 10.0f + i * 30, 10, 25, 25)->GetSceneObject().AddComponent<engine::ui::Image>();
    image->SetSpriteName(i % 2 ? "Rounded" : "Circle");
  }

  engine.Frame();
  const engine::gl::FrameStats& stats = platform->Renderer().LastFrameStats();
  EXPECT_EQ(stats.meshUploads, 2) << "the tile and the snowman, once each";
  for (int frame = 0; frame < 3; ++frame) {
    engine.Frame();
    EXPECT_EQ(stats.meshUploads, 0) << "kept from the first frame";
    EXPECT_EQ(stats.meshesDrawn, 63);
    EXPECT_EQ(stats.uiQuads, 20);
    EXPECT_EQ(stats.drawCalls, 3) << "tiles, snowmen, UI";
  }
}

TEST_F(GlRendererTest, AMeshMadeAfterAnotherIsGoneGetsItsOwnBuffers) {
  GLTEST_ENGINE_OR_SKIP(platform, engine, _temp.Path(), 90, 160);
  MakeCamera({0, 0, -5});
  engine::MeshRenderer* renderer = MakeBox("Box", {0, 0, 0}, {1, 1, 1, 1}, engine::MeshFactory::Box());
  engine.Frame();
  EXPECT_EQ(platform->Renderer().LastFrameStats().meshUploads, 1);
  // The old box is freed first, so the new one may well take its address.
  for (int i = 0; i < 3; ++i) {
    renderer->SetMesh(nullptr);
    renderer->SetMesh(engine::MeshFactory::Sphere(0.5f, 8 + i, 6));
    engine.Frame();
    EXPECT_EQ(platform->Renderer().LastFrameStats().meshUploads, 1) << "replacement " << i;
    EXPECT_EQ(platform->Renderer().LastFrameStats().meshesDrawn, 1);
  }
}

TEST_F(GlRendererTest, WithoutTheTextAtlasTextsAreSkippedAndTheRestDraws) {
  auto options = sdltest::Offscreen(WIDTH, HEIGHT, _temp.Path());
  options.assetsPath = _temp.Path() + "/no-assets";
  SDLTEST_CREATE_OR_SKIP(platform, options);
  EXPECT_FALSE(platform->Renderer().HasFont());
  engine::Engine engine(*platform);
  engine.Boot({});
  MakeCamera({0, 0, -5});
  auto* canvas = engine::SceneObject::Create("Canvas")->AddComponent<engine::ui::Canvas>();
  MakeRect(*canvas, "Label", 0, 0, 500, 200)->GetSceneObject().AddComponent<engine::ui::Text>()->SetText("HELLO");
  auto* panel = MakeRect(*canvas, "Panel", 0, 500, 100, 100)->GetSceneObject().AddComponent<engine::ui::Image>();
  panel->SetColor({1, 0, 0, 1});
  const gltest::Image image = Shoot(*platform, engine, "renderer-no-atlas.png");
  EXPECT_EQ(platform->Renderer().LastFrameStats().glyphs, 0);
  EXPECT_TRUE(gltest::Near(image.At(30, 330), {255, 0, 0}, 1)) << "the panel still shows";
}

TEST_F(GlRendererTest, SeeThroughMeshesBlendOverWhatIsBehind) {
  GLTEST_ENGINE_OR_SKIP(platform, engine, _temp.Path(), WIDTH, HEIGHT);
  engine::Camera* camera = MakeCamera({0, 0, -5});
  const auto box = engine::MeshFactory::Box();
  MakeBox("Back", {0, 0, 3}, {0, 0, 1, 1}, box)->SetMaterial({{0, 0, 1, 1}, true});
  MakeBox("Glass", {0, 0, 0}, {1, 0, 0, 0.5f}, box)->SetMaterial({{1, 0, 0, 0.5f}, true});
  const gltest::Image image = Shoot(*platform, engine, "renderer-blend.png");
  const engine::Vector2 c = ScreenPoint(*camera, {0, 0, -0.5f});
  EXPECT_TRUE(gltest::Near(image.At(static_cast<int>(c.x), static_cast<int>(c.y)), {128, 0, 128}, 2))
      << "half red over the blue box behind (the glass's back faces are culled)";
}

TEST_F(GlRendererTest, UiShapesAreCutOutOfTheirRectangles) {
  GLTEST_ENGINE_OR_SKIP(platform, engine, _temp.Path(), WIDTH, HEIGHT);
  MakeCamera({0, 0, -5});
  auto* canvas = engine::SceneObject::Create("Canvas")->AddComponent<engine::ui::Canvas>();
  const float scale = HEIGHT / engine::ui::Canvas::REFERENCE_HEIGHT;  // pixels per canvas unit
  // Black shapes of 200 x 200 units (about 120 pixels) on the sky.
  struct Shape {
    const char* sprite;
    float x, y;
    bool lowerLeft, upperLeft;  // whether the pixel 4 pixels in from that corner is filled
  };
  const Shape shapes[] = {
      {"", 0, 0, true, true},
      {"Circle", 250, 0, false, false},
      {"Rounded", 500, 0, false, false},
      {"TriangleUp", 0, 300, true, false},
      {"TriangleDown", 250, 300, false, true},
      {"NoSuchSprite", 500, 300, true, true},  // unknown: the plain rectangle
  };
  for (const Shape& s : shapes) {
    auto* image = MakeRect(*canvas, s.sprite, s.x, s.y, 200, 200)->GetSceneObject().AddComponent<engine::ui::Image>();
    image->SetSpriteName(s.sprite);
    image->SetColor({0, 0, 0, 1});
  }
  const gltest::Image image = Shoot(*platform, engine, "renderer-shapes.png");
  const auto filled = [&](int x, int y) { return image.At(x, y).r < 10; };
  const auto empty = [&](int x, int y) { return image.At(x, y).r > Byte(SKY.r) - 5; };
  for (const Shape& s : shapes) {
    const int left = static_cast<int>(std::ceil(s.x * scale)), bottom = static_cast<int>(std::ceil(s.y * scale));
    const int size = static_cast<int>(200 * scale);
    EXPECT_TRUE(filled(left + size / 2, bottom + size / 2)) << s.sprite << ": the middle";
    EXPECT_TRUE(s.lowerLeft ? filled(left + 4, bottom + 4) : empty(left + 4, bottom + 4)) << s.sprite << ": lower-left corner";
    EXPECT_TRUE(s.upperLeft ? filled(left + 4, bottom + size - 5) : empty(left + 4, bottom + size - 5)) << s.sprite << ": upper-left corner";
  }
}

TEST_F(GlRendererTest, AScreenshotThatCannotBeWrittenSaysSo) {
  GLTEST_ENGINE_OR_SKIP(platform, engine, _temp.Path(), 64, 64);
  platform->RequestScreenshot(_temp.Path() + "/no/such/folder/shot.png");
  engine.Frame();
  EXPECT_FALSE(platform->LastScreenshotWritten());
}

// The warm-up (each shader and state drawn once so that no later frame compiles) waits for its
// time, then takes at least one state a frame until it is done; the frames it shares show only
// themselves: its small white triangle at the centre never reaches a picture, with or without
// the multisampled target the frames move to once the warm-up has built its code.
TEST_F(GlRendererTest, TheWarmUpWaitsForItsTimeThenTakesAStateAFrameAndNeverShows) {
  engine::sdl::SdlPlatformOptions options = sdltest::Offscreen(WIDTH, HEIGHT, _temp.Path());
  options.warmUpAfterSeconds = 0.1;  // six frames of 1/60 s
  SDLTEST_CREATE_OR_SKIP(platform, options);
  engine::Engine engine(*platform);
  engine.Boot({});
  MakeCamera({0, 0, -5});
  const Rgb sky{Byte(SKY.r), Byte(SKY.g), Byte(SKY.b)};

  const engine::gl::GlRenderer& renderer = platform->Renderer();
  const int steps = renderer.WarmUpStepsLeft();
  ASSERT_GT(steps, 2) << "the resolve, the UI and the 3D pass's states";
  for (int frame = 0; frame < 6; ++frame) {
    const gltest::Image image = Shoot(*platform, engine, "warm-up-waiting.png");
    EXPECT_TRUE(gltest::Near(image.At(WIDTH / 2, HEIGHT / 2), sky, 2)) << "frame " << frame;
    EXPECT_EQ(renderer.WarmUpStepsLeft(), steps) << "frame " << frame << ": before its time";
  }
  int frames = 0;
  for (int left = steps; left > 0 && frames <= steps; ++frames) {
    const gltest::Image image = Shoot(*platform, engine, "warm-up-frame.png");
    EXPECT_TRUE(gltest::Near(image.At(WIDTH / 2, HEIGHT / 2), sky, 2)) << "warm-up frame " << frames;
    EXPECT_LT(renderer.WarmUpStepsLeft(), left) << "warm-up frame " << frames << " took no state";
    left = renderer.WarmUpStepsLeft();
  }
  EXPECT_EQ(renderer.WarmUpStepsLeft(), 0);
  EXPECT_LE(frames, steps);
  const gltest::Image after = Shoot(*platform, engine, "warm-up-done.png");
  EXPECT_TRUE(gltest::Near(after.At(WIDTH / 2, HEIGHT / 2), sky, 2)) << "after the warm-up";
}

}  // namespace
