// Pictures decoded ahead of their first draw: each handed over once, never decoded twice, and
// drawn as a picture decoded at its first draw is.

#include "sdl_fixture.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/backends/sdl/sdl_pictures.h"
#include "platform/backends/sdl/sdl_releaser.h"
#include "platform/components/image.h"
#include "platform/resources.h"

namespace rt::test {
namespace {

class Pictures : public SdlTest {};

// SDL's log lines, for as long as it lives.
class SdlLogLines {
public:
    SdlLogLines() {
        SDL_LogGetOutputFunction(&old_, &old_data_);
        SDL_LogSetOutputFunction(
            [](void* self, int, SDL_LogPriority, const char* line) {
                static_cast<SdlLogLines*>(self)->lines.emplace_back(line);
            },
            this);
    }
    ~SdlLogLines() { SDL_LogSetOutputFunction(old_, old_data_); }
    std::vector<std::string> lines;

private:
    SDL_LogOutputFunction old_ = nullptr;
    void* old_data_ = nullptr;
};

TEST_F(Pictures, AHeaderClaimingTooManyPixelsIsNeverDecoded) {
    // A real picture's header with its size raised to 30000 x 30000: decoding would take 3.6 GB.
    write_png(dir() / "Resources/pics/huge.png", 255, 0, 0, 8);
    std::string bytes;
    {
        std::ifstream in(dir() / "Resources/pics/huge.png", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(bytes.size(), 24u);
    for (int at : {16, 20}) {
        const unsigned char side[4] = {0, 0, 0x75, 0x30};
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(side[i]);
    }
    std::ofstream(dir() / "Resources/pics/huge.png", std::ios::binary) << bytes;
    World& world = make_world();
    Texture* huge = world.resources().texture("pics/huge");
    ASSERT_NE(huge, nullptr);
    SdlPictures pictures;
    pictures.decode({huge});
    EXPECT_EQ(pictures.take(*huge), nullptr);
    SdlLogLines log;
    SdlRenderer renderer(renderer_, nullptr, &pictures);
    EXPECT_EQ(renderer.picture(*huge), nullptr);
    EXPECT_EQ(renderer.picture(*huge), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0],
              "cannot decode \"pics/huge\": it claims 30000 x 30000 pixels, more than 8192 a side "
              "or 16777216 in all: not decoded");
}

TEST_F(Pictures, EachIsHandedOverOnceAndNeverDecodedAgain) {
    write_png(dir() / "Resources/pics/a.png", 255, 0, 0, 8);
    write_png(dir() / "Resources/pics/b.png", 0, 255, 0, 4);
    write_png(dir() / "Resources/pics/c.png", 0, 0, 255);
    World& world = make_world();
    Texture* a = world.resources().texture("pics/a");
    Texture* b = world.resources().texture("pics/b");
    SdlPictures pictures;
    pictures.decode({a, b, a});
    SDL_Surface* got = pictures.take(*a);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->w, 8);
    SDL_FreeSurface(got);
    EXPECT_EQ(pictures.take(*a), nullptr) << "handed over once";
    // A later load with the same picture leaves it to whoever took it.
    pictures.decode({a});
    EXPECT_EQ(pictures.take(*a), nullptr);
    got = pictures.take(*b);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->w, 4);
    SDL_FreeSurface(got);
    // Asked for before any load decoded it: the taker decodes it itself, and later loads skip it.
    Texture* c = world.resources().texture("pics/c");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(pictures.take(*c), nullptr);
    pictures.decode({c});
    EXPECT_EQ(pictures.take(*c), nullptr);
}

TEST_F(Pictures, APictureDecodedAheadIsDrawnAsAnyOther) {
    write_png(dir() / "Resources/pics/grey.png", 128, 128, 128);
    World& world = make_world();
    Texture* grey = world.resources().texture("pics/grey");
    auto n = std::make_unique<Node>("Pic");
    n->rect().size = {300, 300};
    n->add_component<Image>()->set_texture(grey);
    add_canvas().add_child(std::move(n));

    SdlPictures pictures;
    pictures.decode({grey});
    SdlRenderer ahead(renderer_, nullptr, &pictures);
    SDL_Surface* s = render_to_surface(renderer_, 640, 360,
                                       [&] { ahead.draw_world(world, View::of(world, 640, 360)); });
    ASSERT_NE(s, nullptr);
    Color c = surface_pixel(s, 320, 180);
    EXPECT_NEAR(c.r, 0.5f, 0.02f);
    EXPECT_NEAR(c.b, 0.5f, 0.02f);
    SDL_FreeSurface(s);
    EXPECT_EQ(grey->width, 8) << "the size is filled in on upload";
    EXPECT_EQ(pictures.take(*grey), nullptr) << "the renderer took it";
}

// A background load's pictures go up in the frames before its switch: each once, taken from
// the decoded ones, and the switch's first draw finds them up with their sizes.
TEST_F(Pictures, PicturesMadeIntoTexturesAheadAreDrawnWithoutBeingTakenAgain) {
    write_png(dir() / "Resources/pics/grey.png", 128, 128, 128, 6);
    write_png(dir() / "Resources/pics/red.png", 255, 0, 0, 4);
    World& world = make_world();
    Texture* grey = world.resources().texture("pics/grey");
    Texture* red = world.resources().texture("pics/red");
    auto n = std::make_unique<Node>("Pic");
    n->rect().size = {300, 300};
    n->add_component<Image>()->set_texture(grey);
    add_canvas().add_child(std::move(n));

    SdlPictures pictures;
    pictures.decode({grey, red});
    SdlRenderer ahead(renderer_, nullptr, &pictures);
    // A frame with no time left still makes one: two such frames make both.
    ahead.upload_decoded(std::chrono::microseconds(0));
    ahead.upload_decoded(std::chrono::microseconds(0));
    EXPECT_EQ(pictures.take_decoded().first, nullptr) << "both went up";
    EXPECT_EQ(pictures.take(*grey), nullptr);
    EXPECT_EQ(grey->width, 0) << "not drawn yet";
    SDL_Surface* s = render_to_surface(renderer_, 640, 360,
                                       [&] { ahead.draw_world(world, View::of(world, 640, 360)); });
    ASSERT_NE(s, nullptr);
    EXPECT_NEAR(surface_pixel(s, 320, 180).r, 0.5f, 0.02f);
    SDL_FreeSurface(s);
    EXPECT_EQ(grey->width, 6) << "the size is filled in on its first draw";
    ASSERT_NE(ahead.picture(*red), nullptr);
    EXPECT_EQ(red->width, 4);
}

// A tall picture goes up a band of rows at a time, so that one large picture is spread over the
// frames before a switch; drawn before it is whole, the rest goes up then.
TEST_F(Pictures, ALargePictureGoesUpABandAtATimeAndWholeWhenDrawnFirst) {
    for (bool drawn_early : {false, true}) {
        SCOPED_TRACE(drawn_early ? "drawn early" : "up ahead");
        write_png(dir() / "Resources/pics/tall.png", 128, 128, 128, 1024);
        World& world = make_world();
        Texture* tall = world.resources().texture("pics/tall");
        SdlPictures pictures;
        pictures.decode({tall});
        SdlRenderer ahead(renderer_, nullptr, &pictures);
        // 1024 rows of 4 KiB: sixteen bands of 256 KiB.
        int frames = 0;
        while (ahead.uploads_pending() && frames < 20) {
            ahead.upload_decoded(std::chrono::microseconds(0));
            ++frames;
            if (drawn_early && frames == 2) {
                ASSERT_NE(ahead.picture(*tall), nullptr);
                EXPECT_FALSE(ahead.uploads_pending());
            }
        }
        EXPECT_EQ(frames, drawn_early ? 2 : 16);
        ASSERT_NE(ahead.picture(*tall), nullptr);
        EXPECT_EQ(tall->width, 1024);
        auto n = std::make_unique<Node>("Pic");
        n->rect().size = {300, 300};
        n->add_component<Image>()->set_texture(tall);
        add_canvas().add_child(std::move(n));
        SDL_Surface* s = render_to_surface(
            renderer_, 640, 360, [&] { ahead.draw_world(world, View::of(world, 640, 360)); });
        ASSERT_NE(s, nullptr);
        EXPECT_NEAR(surface_pixel(s, 320, 180).r, 0.5f, 0.02f);
        SDL_FreeSurface(s);
    }
}

// A picture of `rows` rows, `split` of them red and the rest blue, `width` wide, as a PNG.
void write_two_colours(const std::filesystem::path& file, int width, int rows, int split) {
    std::filesystem::create_directories(file.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, rows, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect top{0, 0, width, split}, bottom{0, split, width, rows - split};
    SDL_FillRect(s, &top, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_FillRect(s, &bottom, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
}

// Under the software renderer a large picture made ahead is strips of textures: drawn, the
// strips meet with no row between them left out or drawn twice, and the picture looks as the
// same picture made whole at its first draw, upright or turned.
TEST_F(Pictures, ALargePictureMadeAheadInStripsIsDrawnAsOneMadeWhole) {
    // Rows of 4 KiB, a strip and a half of them: red down to the first strip's end.
    int rows = 3 * SdlRenderer::kStripBytes / 4096 / 2;
    int split = SdlRenderer::kStripBytes / 4096;
    write_two_colours(dir() / "Resources/pics/wall.png", 1024, rows, split);
    World& world = make_world();
    Texture* wall = world.resources().texture("pics/wall");
    auto n = std::make_unique<Node>("Pic");
    n->rect().pos = {3.3f, -7.7f, 0};
    n->rect().size = {301.7f, 411.3f};
    Node* pic = add_canvas().add_child(std::move(n));
    pic->add_component<Image>()->set_texture(wall);

    SdlPictures ahead_pictures, whole_pictures;
    ahead_pictures.decode({wall});
    whole_pictures.decode({wall});
    SdlRenderer ahead(renderer_, nullptr, &ahead_pictures);
    SdlRenderer whole(renderer_, nullptr, &whole_pictures);
    while (ahead.uploads_pending()) ahead.upload_decoded(std::chrono::microseconds(0));
    const SdlRenderer::Picture* strips = ahead.picture(*wall);
    ASSERT_NE(strips, nullptr);
    EXPECT_EQ(strips->strips.size(), 2u);
    EXPECT_EQ(strips->strips[0].rows, split);
    ASSERT_NE(whole.picture(*wall), nullptr);
    EXPECT_EQ(whole.picture(*wall)->strips.size(), 1u) << "made whole where it is drawn first";
    // The decoded copies go on threads of their own, and are gone soon after.
    for (int i = 0; i < 500 && ahead.pending_releases() + whole.pending_releases() > 0; ++i)
        SDL_Delay(10);
    EXPECT_EQ(ahead.pending_releases(), 0u);
    EXPECT_EQ(whole.pending_releases(), 0u);

    for (float turn : {0.f, 15.f}) {
        SCOPED_TRACE(turn);
        pic->rect().rotation = turn;
        auto draw = [&](SdlRenderer& r) {
            return render_to_surface(renderer_, 640, 360,
                                     [&] { r.draw_world(world, View::of(world, 640, 360)); });
        };
        SDL_Surface* a = draw(ahead);
        SDL_Surface* b = draw(whole);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        int differing = 0, lit = 0;
        for (int y = 0; y < 360; ++y)
            for (int x = 0; x < 640; ++x) {
                Color p = surface_pixel(a, x, y), q = surface_pixel(b, x, y);
                if (q.r + q.b > 0.5f) ++lit;
                if (std::fabs(p.r - q.r) > 0.2f || std::fabs(p.b - q.b) > 0.2f) ++differing;
            }
        EXPECT_GT(lit, 10000);
        if (turn == 0) {
            EXPECT_EQ(differing, 0);
            // Every row down the middle is lit, red above the strips' edge and blue below.
            int x = 320, top = -1, bottom = -1;
            for (int y = 0; y < 360; ++y)
                if (surface_pixel(a, x, y).r + surface_pixel(a, x, y).b > 0.5f) {
                    if (top < 0) top = y;
                    bottom = y;
                }
            for (int y = top; y <= bottom; ++y) {
                Color p = surface_pixel(a, x, y);
                EXPECT_GT(p.r + p.b, 0.9f) << "row " << y << " left out";
            }
        } else {
            // Turned strips may differ from the whole along their edges, a pixel at most.
            EXPECT_LT(differing, 2 * 640);
        }
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
    }
}

// Decoded pictures handed to the freeing thread are all freed: soon after, or, at the latest, as
// it goes with some still waiting. Each surface here holds a second count, which the free drops.
TEST_F(Pictures, TheFreeingThreadFreesEverySurfaceItIsHanded) {
    auto surfaces = [] {
        std::vector<SDL_Surface*> out;
        for (int i = 0; i < 8; ++i) {
            out.push_back(
                SDL_CreateRGBSurfaceWithFormat(0, 512, 512, 32, SDL_PIXELFORMAT_ARGB8888));
            ++out.back()->refcount;
        }
        return out;
    };
    auto freed = [](const std::vector<SDL_Surface*>& all) {
        int n = 0;
        for (SDL_Surface* s : all) n += s->refcount == 1;
        return n;
    };
    std::vector<SDL_Surface*> soon = surfaces(), late = surfaces();
    {
        SurfaceReleaser releaser;
        for (SDL_Surface* s : soon) releaser.release(s);
        for (int i = 0; i < 500 && releaser.pending() > 0; ++i) SDL_Delay(10);
        EXPECT_EQ(releaser.pending(), 0u);
        EXPECT_EQ(freed(soon), 8);
        for (SDL_Surface* s : late) releaser.release(s);
    }
    EXPECT_EQ(freed(late), 8) << "freed as the releaser goes";
    for (SDL_Surface* s : soon) SDL_FreeSurface(s);
    for (SDL_Surface* s : late) SDL_FreeSurface(s);
}

}  // namespace
}  // namespace rt::test
