// Painted textures and built meshes are made once per process; a later runtime must get exactly
// what the first one made (ctest runs each test in a process of its own, so the first runtime here
// paints and builds afresh), and the models' random sequence must go on as if it had built them.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Mesh.h"
#include "scenes/models/FootballerModel.h"
#include "scenes/models/ModelsState.h"
#include "scenes/models/StandModel.h"
#include "scenes/models/Textures.h"

namespace {

// A copy of one texture's settings and pixels. The values are copied out, so pictures from two
// runtimes can be compared after both have ended.
struct Picture {
    int width = 0, height = 0;
    bool repeat = false, mipmaps = false;
    std::vector<uint8_t> pixels;
    // Address of the pixel buffer, kept only to be compared and never read through.
    const void* storage = nullptr;
    // Leaves storage out on purpose: equal content and a shared buffer are separate claims, and
    // the test checks each with its own message.
    bool operator==(const Picture& o) const {
        return width == o.width && height == o.height && repeat == o.repeat && mipmaps == o.mipmaps &&
               pixels == o.pixels;
    }
};

struct Shape {
    std::vector<engine::Vector3> vertices, normals;
    std::vector<engine::Color> colors;
    std::vector<uint32_t> indices;
    bool operator==(const Shape& o) const {
        // Exact comparison with no tolerance: a rebuilt mesh that differs by a rounding error
        // counts as different. The size check comes first because the loop indexes both vectors.
        auto same3 = [](const std::vector<engine::Vector3>& a, const std::vector<engine::Vector3>& b) {
            if (a.size() != b.size()) return false;
            for (size_t i = 0; i < a.size(); ++i)
                if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].z != b[i].z) return false;
            return true;
        };
        if (colors.size() != o.colors.size()) return false;
        for (size_t i = 0; i < colors.size(); ++i)
            if (colors[i].r != o.colors[i].r || colors[i].g != o.colors[i].g || colors[i].b != o.colors[i].b)
                return false;
        return same3(vertices, o.vertices) && same3(normals, o.normals) && indices == o.indices;
    }
};

struct Made {
    std::vector<Picture> pictures;
    std::vector<Shape> shapes;
    // Drawn after all the building, so it shows how far the random sequence had moved by then.
    uint32_t nextRandom = 0;
};

Picture Of(const engine::Texture2D& t) {
    return {t.width(), t.height(), t.repeat, t.mipmaps, t.pixels(), t.sharedPixels().get()};
}

// What a new runtime's models get: every painted texture, a stand with its crowds, two players.
Made MakeInNewRuntime() {
    // Local to this call, so the runtime ends on return; the caller relies on that when it counts
    // the kept meshes.
    engine::Runtime rt;
    namespace T = Models::Textures;
    Made m;
    // Count closes the enum, so a grass added before it is covered without a change here.
    for (int i = 0; i < static_cast<int>(T::Grass::Count); ++i)
        m.pictures.push_back(Of(*T::GrassTexture(static_cast<T::Grass>(i))));
    for (T::Markup k : {T::Markup::Goal, T::Markup::Center, T::Markup::Looping})
        m.pictures.push_back(Of(*T::MarkupTexture(k)));
    m.pictures.push_back(Of(*T::NetTexture()));
    m.pictures.push_back(Of(*T::CoinTexture()));
    for (int i = 0; i < T::BoardCount(); ++i)
        m.pictures.push_back(Of(*T::BoardTexture(i)));

    // The stand and the two players are built in this fixed order in each call. The random
    // sequence is shared, so the order must not depend on the run.
    Models::StandModel stand = Models::BuildStand();
    Models::FootballerModel a = Models::BuildFootballer(engine::GameObject::Create("A")->transform(),
                                                        Models::Gender::Male, Models::Kits::Home());
    Models::FootballerModel b = Models::BuildFootballer(engine::GameObject::Create("B")->transform(),
                                                        Models::Gender::Female, Models::Kits::Away());
    // Stand first, then player A, then B: shape i of one run is compared with shape i of the next,
    // so the order must be repeatable.
    std::vector<engine::MeshRenderer*> renderers;
    stand.root->GetComponentsInChildren(renderers, true);
    renderers.insert(renderers.end(), a.allRenderers.begin(), a.allRenderers.end());
    renderers.insert(renderers.end(), b.allRenderers.begin(), b.allRenderers.end());
    for (engine::MeshRenderer* r : renderers) {
        const engine::Mesh& mesh = *r->mesh();
        m.shapes.push_back({mesh.vertices, mesh.normals, mesh.colors, mesh.indices});
    }
    // Must stay after the builds: drawn earlier, it could not tell whether reusing kept meshes
    // leaves the sequence where building them would.
    m.nextRandom = Models::ModelsState::Get().NextU32();
    return m;
}

TEST(ProcessCache, ALaterRuntimeGetsWhatTheFirstPaintedAndBuilt) {
    const Made first = MakeInNewRuntime();
    // Read once the first runtime has ended, since its meshes are counted only then.
    const size_t kept = Models::ModelsState::KeptMeshCount();
    EXPECT_GT(kept, 20u) << "the first runtime hands its meshes in when it ends";
    const Made second = MakeInNewRuntime();
    EXPECT_EQ(Models::ModelsState::KeptMeshCount(), kept) << "the second one built nothing new";
    ASSERT_EQ(first.pictures.size(), second.pictures.size());
    for (size_t i = 0; i < first.pictures.size(); ++i) {
        EXPECT_TRUE(first.pictures[i] == second.pictures[i]) << "texture " << i;
        // Equal pixels could also come from painting twice; the same address shows that the buffer
        // itself was reused.
        EXPECT_EQ(first.pictures[i].storage, second.pictures[i].storage)
            << "texture " << i << " painted again";
    }
    ASSERT_EQ(first.shapes.size(), second.shapes.size());
    for (size_t i = 0; i < first.shapes.size(); ++i)
        EXPECT_TRUE(first.shapes[i] == second.shapes[i]) << "mesh " << i;
    EXPECT_EQ(first.nextRandom, second.nextRandom);
}

// The crowds draw from the models' random state, so another state makes another crowd, not the one
// kept from before.
TEST(ProcessCache, AnotherRandomStateBuildsItsOwnCrowd) {
    // Builds a stand after the given number of random draws and returns a copy of its crowd's
    // colours, or an empty vector if no renderer is named "Tiers".
    auto crowd = [](int draws) {
        engine::Runtime rt;
        for (int i = 0; i < draws; ++i)
            Models::ModelsState::Get().NextU32();
        Models::StandModel stand = Models::BuildStand({1, 1, 0.0f});
        std::vector<engine::MeshRenderer*> renderers;
        stand.root->GetComponentsInChildren(renderers, true);
        for (engine::MeshRenderer* r : renderers)
            if (r->gameObject()->name() == "Tiers") return r->mesh()->colors;
        return std::vector<engine::Color>{};
    };
    // The third crowd repeats the first one's state after a different one was built, so the second
    // must not have replaced what was kept for the first.
    const auto a = crowd(0), b = crowd(1), again = crowd(0);
    ASSERT_FALSE(a.empty());
    // With different sizes this is already true and the loop is skipped, which keeps b[i] in
    // range; otherwise one differing channel is enough.
    bool differ = a.size() != b.size();
    for (size_t i = 0; !differ && i < a.size(); ++i)
        differ = a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b;
    EXPECT_TRUE(differ);
    ASSERT_EQ(a.size(), again.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i].r, again[i].r);
}

}  // namespace
