#include "platform/gl/CanvasBatch.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/ParticleSystem.h"
#include "platform/Text.h"
#include "platform/gl/ImageFill.h"
#include "platform/gl/QuadBatch.h"
#include "platform/gl/TextRaster.h"
#include "platform/gl/WorldQuads.h"

namespace {

struct Builder {
    QuadBatch& out;
    TextRaster* text;
    std::vector<FillVertex>& fill;
    std::vector<TexVertex>& triangles;
    float canvasScale = 1.f;

    void AddImage(const Image& image, const RectTransform& rect, float groupAlpha) {
        Color color = image.color;
        color.a *= groupAlpha;
        if (color.a <= 0.f) return;
        fill.clear();
        AppendImageFill(image, rect.sizeDelta, fill);
        if (fill.empty()) return;
        const Mat4 model = rect.LocalToWorldMatrix();
        const Color premultiplied = Premultiply(color);
        triangles.clear();
        for (const FillVertex& f : fill)
            triangles.push_back({Vec3(model * Vec4(f.local, 0.f, 1.f)) * Vec3(1.f, 1.f, 0.f), f.uv, premultiplied});
        const TextureRef texture = image.sprite ? TextureRef::ForSprite(*image.sprite) : TextureRef::White();
        out.AddTriangles(texture, triangles.data(), triangles.size());
    }

    void AddLabel(const Text& label, const RectTransform& rect, float groupAlpha) {
        if (text == nullptr || !text->IsOpen()) return;
        const float alpha = label.color.a * groupAlpha;
        if (alpha <= 0.f || label.color.a <= 0.f) return;
        const Mat4 model = rect.LocalToWorldMatrix();
        // Pixels per canvas unit where the label is drawn: the canvas's own scale for a label at
        // rest (so it is sharp at any window size), and steps of a quarter octave from there for
        // one that grows and shrinks, which is then rasterised a few times, not in every frame.
        const float measured = glm::length(Vec3(model[0]));
        if (measured <= 1e-3f || canvasScale <= 0.f) return;
        const float stepped = canvasScale * std::exp2(std::round(std::log2(measured / canvasScale) * 4.f) / 4.f);
        const Vec2 box = rect.sizeDelta;
        const LabelImage* image =
            text->Get(label.LaidOut(box).runs, label.alignment, label.lineSpacing, stepped, label.color.a);
        if (image == nullptr) return;

        Vec2 quad = Vec2(static_cast<float>(image->width), static_cast<float>(image->height)) / stepped;
        // The lines were fitted with the font's own metrics; a rasteriser that hints its glyphs a
        // pixel wider still stays inside the box.
        float squeeze = 1.f;
        if (box.x > 0.f && box.y > 0.f) squeeze = std::min({1.f, box.x / quad.x, box.y / quad.y});
        quad *= squeeze;
        float left = -quad.x * 0.5f;
        if (label.alignment == TextAlignment::Left) left = -box.x * 0.5f;
        if (label.alignment == TextAlignment::Right) left = box.x * 0.5f - quad.x;
        const float bottom = -quad.y * 0.5f;
        Vec3 corners[4] = {Vec3(model * Vec4(left, bottom, 0.f, 1.f)), Vec3(model * Vec4(left, bottom + quad.y, 0.f, 1.f)),
                           Vec3(model * Vec4(left + quad.x, bottom + quad.y, 0.f, 1.f)),
                           Vec3(model * Vec4(left + quad.x, bottom, 0.f, 1.f))};
        // A label drawn at its own pixel size lands on whole pixels, so its glyphs stay sharp.
        if (squeeze == 1.f && std::abs(measured - stepped) < 1e-3f * stepped) {
            const Vec3 snap = glm::round(corners[0]) - corners[0];
            for (Vec3& c : corners) c += Vec3(snap.x, snap.y, 0.f);
        }
        for (Vec3& c : corners) c.z = 0.f;
        // Label pictures are stored top row first.
        out.AddQuad(TextureRef::ForLabel(*image), corners, {0.f, 1.f}, {1.f, 0.f}, Color(alpha));
    }

    void Walk(const Transform& t) {
        const GameObject& object = t.gameObject();
        if (!object.activeSelf()) return;
        const RectTransform* rect = object.rectTransform();
        const Image* image = object.GetComponent<Image>();
        const Text* label = object.GetComponent<Text>();
        const ParticleSystem* particles = object.GetComponent<ParticleSystem>();
        const bool drawsSomething = (image != nullptr && image->enabled()) || (label != nullptr && label->enabled()) ||
                                    (particles != nullptr && particles->enabled() && !particles->Particles().empty());
        if (drawsSomething) {
            const float groupAlpha = CanvasGroup::EffectiveAlpha(t);
            if (rect != nullptr && image != nullptr && image->enabled()) AddImage(*image, *rect, groupAlpha);
            if (rect != nullptr && label != nullptr && label->enabled()) AddLabel(*label, *rect, groupAlpha);
            if (particles != nullptr && particles->enabled())
                AppendParticles(out, *particles, {1.f, 0.f, 0.f}, {0.f, 1.f, 0.f}, groupAlpha);
        }
        for (const Transform* child : t.Children()) Walk(*child);
    }
};

}  // namespace

void BuildCanvasBatch(QuadBatch& out, TextRaster* text) {
    out.Clear();
    Canvas::RefreshAll();
    // The builder's working lists live on from frame to frame, so a frame like the last one
    // allocates nothing; the renderer draws from one thread.
    static std::vector<FillVertex> fill;
    static std::vector<TexVertex> triangles;
    static std::vector<Canvas*> canvases;
    Builder builder{out, text, fill, triangles, 1.f};
    Canvas::InDrawOrder(canvases);
    for (const Canvas* canvas : canvases) {
        builder.canvasScale = canvas->scaleFactor();
        builder.Walk(canvas->transform());
    }
}
