// What the renderer is told to draw: order, inherited alpha, text sizes, and no growth in the
// steady state.
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using engine::Color;
using engine::ui::DrawItem;
using engine::ui::Image;
using engine::ui::Text;
using uitest::Box;

namespace {

// Hands back a reference, not a copy, so tests can compare addresses across builds. Read what you
// need from one build before calling this again, since the next build may rewrite the same items.
const std::vector<DrawItem>& Build(engine::testing::Harness& h) { return h.GetEngine().Ui().BuildDrawList().Items(); }

// Follows each item back to its graphic's scene object, so those objects must still be alive. List
// order is kept, which lets one comparison check both content and order.
std::vector<std::string> Names(const std::vector<DrawItem>& items) {
  std::vector<std::string> names;
  for (const DrawItem& item : items) names.push_back(item.graphic->GetSceneObject().Name());
  return names;
}

TEST(DrawListTest, CanvasesAndSiblingsAreListedBackToFront) {
  engine::testing::Harness h;
  h.Boot({});
  // The canvas that belongs in front is made first, so creation order alone would list Cover
  // first. Only the sort orders, 100 against 0, put it last.
  auto* cover = uitest::MakeCanvas("Fade", 100);
  uitest::MakeImage(*cover, "Cover", Box(0, 0, 750, 1334));
  auto* game = uitest::MakeCanvas("Game", 0);
  Image* panel = uitest::MakeImage(*game, "Panel", Box(0, 0, 750, 600));
  uitest::MakeImage(*panel, "First", Box(10, 10, 10, 10));
  Image* second = uitest::MakeImage(*panel, "Second", Box(30, 10, 10, 10));
  uitest::MakeImage(*second, "SecondChild", Box(0, 0, 5, 5));
  uitest::MakeImage(*game, "Later", Box(0, 0, 10, 10));

  const auto& items = Build(h);
  // A parent comes before its children, and a whole subtree before the next sibling: SecondChild
  // precedes Later although it is nested deeper.
  EXPECT_EQ(Names(items), (std::vector<std::string>{"Panel", "First", "Second", "SecondChild", "Later", "Cover"}));
  EXPECT_EQ(items.back().canvasSortOrder, 100);
}

TEST(DrawListTest, GroupAlphaMultipliesDownAndTransparentThingsAreLeftOut) {
  engine::testing::Harness h(uitest::Screen(1080, 2340));
  h.Boot({});
  auto* canvas = uitest::MakeCanvas("Canvas");
  Image* panel = uitest::MakeImage(*canvas, "Panel", Box(0, 0, 300, 300));
  panel->SetColor({1, 0, 0, 0.8f});
  panel->GetSceneObject().AddComponent<engine::ui::CanvasGroup>()->SetAlpha(0.5f);
  auto* inner = uitest::MakeRect(*panel, "Inner", Box(0, 0, 200, 100));
  inner->GetSceneObject().AddComponent<engine::ui::CanvasGroup>()->SetAlpha(0.5f);
  // The scale shows up only in the size in pixels; the item's fontSize stays at the 40 that was
  // set.
  inner->SetLocalScale({2, 2, 1});
  Text* label = inner->GetSceneObject().AddComponent<Text>();
  label->SetText("12.3m");
  label->SetFontSize(40);
  label->SetColor({0, 0, 0, 1});
  label->SetAlignment(engine::ui::TextAlignment::MiddleRight);
  // Two ways to be left out: a colour with alpha 0 here, and below it a Text that was never given
  // a string.
  uitest::MakeImage(*canvas, "Clear", Box(0, 0, 10, 10))->SetColor({1, 1, 1, 0});
  auto* empty = uitest::MakeRect(*canvas, "EmptyText", Box(0, 0, 10, 10));
  empty->GetSceneObject().AddComponent<Text>();

  const auto& items = Build(h);
  ASSERT_EQ(Names(items), (std::vector<std::string>{"Panel", "Inner"}));
  EXPECT_FLOAT_EQ(items[0].color.a, 0.4f);
  EXPECT_EQ(items[0].kind, DrawItem::Kind::Image);
  const DrawItem& text = items[1];
  EXPECT_EQ(text.kind, DrawItem::Kind::Text);
  EXPECT_EQ(text.text, "12.3m");
  // 1 x 0.5 x 0.5: both groups count, but the 0.8 of Panel's own colour does not pass to its
  // children, or this would be 0.2.
  EXPECT_FLOAT_EQ(text.color.a, 0.25f);
  EXPECT_EQ(text.alignment, engine::ui::TextAlignment::MiddleRight);
  EXPECT_FLOAT_EQ(text.fontSize, 40.0f);
  // 40 units, doubled by the rect's scale, at 2340 / 1334 pixels a unit.
  EXPECT_NEAR(text.fontSizePixels, 80.0f * 2340.0f / 1334.0f, 1e-3f);

  // A group at alpha 0 hides its whole subtree from the renderer.
  panel->GetComponent<engine::ui::CanvasGroup>()->SetAlpha(0);
  EXPECT_TRUE(Build(h).empty());
}

TEST(DrawListTest, RebuildingTheSameUiKeepsItsStorage) {
  engine::testing::Harness h;
  h.Boot({});
  auto* canvas = uitest::MakeCanvas("Canvas");
  std::vector<Text*> labels;
  for (int i = 0; i < 300; ++i) {
    auto* rect = uitest::MakeRect(*canvas, "Label", Box(0, static_cast<float>(i), 100, 20));
    labels.push_back(rect->GetSceneObject().AddComponent<Text>());
    // The text must outgrow the string's inline buffer. A short one would live inside the Text
    // object, and its address would stay the same whatever happened to the heap.
    labels.back()->SetText("a label long enough to live on the heap");
  }
  const auto& first = Build(h);
  ASSERT_EQ(first.size(), 300u);
  const DrawItem* storage = first.data();
  const char* textStorage = labels[0]->GetText().data();

  // Fewer labels, then the same ones again with the same or shorter texts: nothing moves.
  for (int i = 100; i < 300; ++i) labels[i]->SetEnabled(false);
  // Dropping to 100 items must not give up the room for 300, or the next build would have to
  // allocate again.
  EXPECT_EQ(Build(h).size(), 100u);
  for (int i = 100; i < 300; ++i) labels[i]->SetEnabled(true);
  labels[0]->SetText("a label long enough to live on the heap");
  labels[0]->SetText("shorter");
  const auto& again = Build(h);
  EXPECT_EQ(again.size(), 300u);
  EXPECT_EQ(again.data(), storage);
  EXPECT_EQ(labels[0]->GetText().data(), textStorage);
  // Kept storage must not mean stale content: the reused first item carries the new text.
  EXPECT_EQ(again[0].text, "shorter");
}

TEST(DrawListTest, ANestedCanvasIsItsOwnTree) {
  engine::testing::Harness h;
  h.Boot({});
  auto* outer = uitest::MakeCanvas("Outer", 5);
  auto* innerObject = engine::SceneObject::Create("Inner", &outer->GetTransform());
  auto* inner = innerObject->AddComponent<engine::ui::Canvas>();
  inner->SetSortOrder(1);
  uitest::MakeImage(*inner, "InInner", Box(0, 0, 10, 10));
  uitest::MakeImage(*outer, "InOuter", Box(0, 0, 10, 10));
  EXPECT_EQ(Names(Build(h)), (std::vector<std::string>{"InInner", "InOuter"}));
  // With its own canvas off, InInner disappears instead of being drawn as part of Outer, whose
  // transform is still its ancestor.
  inner->SetEnabled(false);
  EXPECT_EQ(Names(Build(h)), (std::vector<std::string>{"InOuter"}));
}

}  // namespace
