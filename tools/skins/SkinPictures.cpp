// tumble-skin-pictures: makes the picture atlases at build time.
//   tumble-skin-pictures OUTDIR [--assets DIR] [--sheet FILE.png]
//   tumble-skin-pictures --app-icons OUTDIR [--assets DIR]
// OUTDIR gets sponges_atlas (each skin rendered from its mesh, and its "<mesh>_close"
// silhouette), closed_atlas (each picture level's "<picture>_close" silhouette) and
// ui_icons_atlas (the interface icons), each as a .png and a .json description.
// With --app-icons, OUTDIR gets only the page's app icons, icon-192.png and icon-512.png.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "AppIcon.hpp"
#include "Icons.hpp"
#include "MeshPicture.hpp"
#include "engine/core/HexColor.hpp"
#include "engine/platform/PlatformFileStore.hpp"
#include "engine/render/SkinMeshes.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Each size is used both to draw the pictures and as the atlas cell, so the two always match.
constexpr int SKIN_PICTURE = 128;
constexpr int GALLERY_PICTURE = 128;
constexpr int ICON = 96;

// Parsing runs with exceptions off and marks bad input as discarded. A file that can't be opened
// leaves the stream failed, so both cases end in one message and an empty result, which callers
// must test before use.
std::optional<json> ReadJson(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    auto doc = json::parse(text.str(), nullptr, false);
    if (!in || doc.is_discarded()) {
        std::fprintf(stderr, "%s: cannot read it as JSON\n", file.c_str());
        return std::nullopt;
    }
    return doc;
}

// Same-sized pictures in rows; the description names each one's place.
bool WriteAtlas(const fs::path& dir, const std::string& name, const std::vector<skins::NamedImage>& items, int cell) {
    // Up to eight columns, with the row count rounded up: 11 items give 8 columns and 2 rows. An
    // empty list still gives one blank cell, so the atlas never has a zero side.
    const int columns = std::max(1, std::min(8, static_cast<int>(items.size())));
    const int rows = std::max(1, (static_cast<int>(items.size()) + columns - 1) / columns);
    engine::Bitmap atlas;
    atlas.width = columns * cell;
    atlas.height = rows * cell;
    // Zero bytes are fully transparent pixels, so unused cells stay clear.
    atlas.rgba.assign(static_cast<std::size_t>(atlas.width * atlas.height * 4), 0);
    json sprites = json::object();
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The index runs along the rows: with 8 columns and a cell of 128, item 9 lands at x 128,
        // y 128.
        const int x0 = static_cast<int>(i) % columns * cell, y0 = static_cast<int>(i) / columns * cell;
        const auto& img = items[i].image;
        // Copies row by row because picture and atlas differ in width. The limits keep a larger
        // picture from running into its neighbour's cell.
        for (int y = 0; y < std::min(cell, img.height); ++y)
            std::copy_n(&img.rgba[static_cast<std::size_t>(y * img.width * 4)], std::min(cell, img.width) * 4,
                        &atlas.rgba[static_cast<std::size_t>(((y0 + y) * atlas.width + x0) * 4)]);
        sprites[items[i].name] = {{"x", x0}, {"y", y0}, {"w", img.width}, {"h", img.height}};
    }
    const json doc = {{"image", name + ".png"}, {"width", atlas.width}, {"height", atlas.height}, {"sprites", sprites}};
    std::ofstream(dir / (name + ".json")) << doc.dump(1) << "\n";
    return engine::WritePng((dir / (name + ".png")).string(), atlas);
}

}  // namespace

// Lays same-sized pictures out in a grid with a gap: tumble-skin-pictures --montage OUT COLUMNS IN...
int Montage(int argc, char** argv) {
    // Needs the flag, the output, the column count and at least one input, so images[0] below
    // exists.
    if (argc < 5) return 2;
    // atoi gives 0 for text that isn't a number; raising it to 1 avoids dividing by zero in the
    // row count.
    const int columns = std::max(1, std::atoi(argv[3]));
    std::vector<engine::Bitmap> images;
    for (int i = 4; i < argc; ++i) {
        engine::Bitmap img;
        if (!engine::ReadPng(argv[i], img)) return 1;
        images.push_back(std::move(img));
    }
    // The first picture sets the cell size for all; larger ones are cropped to it and smaller ones
    // leave white around them.
    const int w = images[0].width, h = images[0].height, gap = 12;
    const int rows = (static_cast<int>(images.size()) + columns - 1) / columns;
    engine::Bitmap sheet;
    // There is a gap on both outer edges too, hence one more gap than columns: 3 columns of 100
    // pixels give 300 + 4 * 12 = 348.
    sheet.width = columns * w + (columns + 1) * gap;
    sheet.height = rows * h + (rows + 1) * gap;
    sheet.rgba.assign(static_cast<std::size_t>(sheet.width * sheet.height * 4), 255);
    for (std::size_t i = 0; i < images.size(); ++i) {
        const auto& img = images[i];
        const int x0 = gap + static_cast<int>(i) % columns * (w + gap),
                  y0 = gap + static_cast<int>(i) / columns * (h + gap);
        for (int y = 0; y < std::min(h, img.height); ++y)
            std::copy_n(&img.rgba[static_cast<std::size_t>(y * img.width * 4)], std::min(w, img.width) * 4,
                        &sheet.rgba[static_cast<std::size_t>(((y0 + y) * sheet.width + x0) * 4)]);
    }
    return engine::WritePng(argv[2], sheet) ? 0 : 1;
}

int main(int argc, char** argv) {
    engine::platform::UsePlatformFileStore();
    // Handled before the option loop, which would reject this flag and print the usage text.
    if (argc > 1 && std::string(argv[1]) == "--montage") return Montage(argc, argv);
    fs::path out, assets = "assets", sheet;
    bool appIcons = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but comes last falls through to the usage error, as does a
        // second output folder.
        if (arg == "--assets" && i + 1 < argc)
            assets = argv[++i];
        else if (arg == "--sheet" && i + 1 < argc)
            sheet = argv[++i];
        else if (arg == "--app-icons")
            appIcons = true;
        else if (out.empty() && !arg.empty() && arg[0] != '-')
            out = arg;
        else {
            std::fprintf(stderr,
                         "usage: tumble-skin-pictures [--app-icons] OUTDIR [--assets DIR] [--sheet FILE.png]\n");
            return 2;
        }
    }
    if (out.empty()) return 2;
    fs::create_directories(out);

    const auto presets = ReadJson(assets / "config" / "presets.json");
    const auto catalogue = ReadJson(assets / "skins" / "skins.json");
    if (!presets || !catalogue) return 1;
    // The pictures wear the first preset's colours.
    const json* look =
        (*presets).contains("presets") && (*presets)["presets"].is_array() && !(*presets)["presets"].empty()
            ? &(*presets)["presets"][0]
            : nullptr;
    // Gives the parsed colour, or prints which field is at fault and returns nothing. A missing or
    // malformed preset list leaves look null and ends in the same message.
    auto color = [&](const char* field) -> std::optional<glm::vec4> {
        if (look && look->is_object() && look->contains(field) && (*look)[field].is_string())
            if (auto c = engine::ParseHexColor((*look)[field].get<std::string>())) return c;
        std::fprintf(stderr, "%s: the first preset's \"%s\" is not a #rrggbb colour\n",
                     (assets / "config" / "presets.json").c_str(), field);
        return std::nullopt;
    };
    // All three are looked up before the test, so a single run reports every bad field.
    const auto top = color("top"), front = color("front"), rightAndRim = color("rightAndRim");
    if (!top || !front || !rightAndRim) return 1;
    // The slots are Top, Front, Right, Rim; the last two share one colour.
    const skins::SlotColors colors{*top, *front, *rightAndRim, *rightAndRim};
    // Used only for silhouettes, which take just the first colour, so the other slots stay empty.
    const skins::SlotColors locked{glm::vec4(0.36f, 0.37f, 0.47f, 0.85f), {}, {}, {}};

    const auto meshes = engine::meshes::SpongeSkins();
    if (appIcons) {
        // The first skin is the one a new player wears.
        bool ok = !meshes.empty();
        // The mesh is rendered afresh for each icon size rather than scaled from one picture. With
        // no meshes, or after a failed write, the remaining sizes are skipped and the exit code is
        // 1.
        for (const int size : {192, 512}) {
            if (!ok) break;
            const engine::Bitmap sponge = skins::RenderMesh(meshes.front().data, colors, size);
            ok = engine::WritePng((out / ("icon-" + std::to_string(size) + ".png")).string(),
                                  skins::AppIcon(sponge, size));
        }
        return ok ? 0 : 1;
    }
    std::vector<skins::NamedImage> skinPictures;
    // Catalogue order decides the atlas order. Each skin adds two neighbouring pictures, so skin k
    // sits at items 2k and 2k + 1, and a full row of eight holds four skins.
    for (const auto& name : (*catalogue)["skins"]) {
        const std::string mesh = name.get<std::string>();
        // The catalogue name must equal the mesh name exactly; one without a match stops the run
        // before any atlas is written.
        auto it = std::find_if(meshes.begin(), meshes.end(), [&](const auto& m) { return m.name == mesh; });
        if (it == meshes.end()) {
            std::fprintf(stderr, "%s: skin \"%s\" has no mesh\n", (assets / "skins" / "skins.json").c_str(),
                         mesh.c_str());
            return 1;
        }
        skinPictures.push_back({mesh, skins::RenderMesh(it->data, colors, SKIN_PICTURE)});
        skinPictures.push_back({mesh + "_close", skins::RenderMesh(it->data, locked, SKIN_PICTURE, true)});
    }

    std::vector<skins::NamedImage> gallery;
    std::vector<fs::path> pictureLevels;
    for (const auto& e : fs::directory_iterator(assets / "levels" / "picture"))
        if (e.path().extension() == ".json") pictureLevels.push_back(e.path());
    // Sorted so that the atlas layout doesn't depend on the order in which the directory lists its
    // files.
    std::sort(pictureLevels.begin(), pictureLevels.end());
    for (const auto& file : pictureLevels) {
        const auto level = ReadJson(file);
        // A level that can't be read, or has no grid, is left out of the gallery without failing
        // the run.
        if (!level || !level->contains("chunkMatrix")) continue;
        // The file name without its extension stands in when the level has no "name".
        const std::string picture = level->value("name", file.stem().string());
        gallery.push_back(
            {picture + "_close",
             skins::GridSilhouette((*level)["chunkMatrix"].get<std::vector<std::vector<int>>>(), GALLERY_PICTURE)});
    }

    // In the next two lines the call comes before "&& ok", so every atlas is attempted even after
    // one fails, and the failure still reaches the exit code.
    bool ok = WriteAtlas(out, "sponges_atlas", skinPictures, SKIN_PICTURE);
    ok = WriteAtlas(out, "closed_atlas", gallery, GALLERY_PICTURE) && ok;
    ok = WriteAtlas(out, "ui_icons_atlas", skins::InterfaceIcons(ICON), ICON) && ok;
    if (!sheet.empty()) {
        // The shop's pictures on the shop's background, for looking at.
        engine::Bitmap img;
        if (engine::ReadPng((out / "sponges_atlas.png").string(), img)) {
            // Blends each pixel over the background by its alpha, then makes it opaque. With alpha
            // 51, a is 0.2, so a red of 100 over 244 becomes 20 + 195.2, stored as 215.
            for (std::size_t i = 0; i + 3 < img.rgba.size(); i += 4) {
                const float a = img.rgba[i + 3] / 255.0f;
                const float bg[3] = {244, 240, 252};
                for (int c = 0; c < 3; ++c)
                    img.rgba[i + c] = static_cast<std::uint8_t>(img.rgba[i + c] * a + bg[c] * (1 - a));
                img.rgba[i + 3] = 255;
            }
            ok = engine::WritePng(sheet.string(), img) && ok;
        }
    }
    std::printf("%zu skin pictures, %zu locked gallery pictures, %zu icons in %s\n", skinPictures.size(),
                gallery.size(), skins::InterfaceIcons(ICON).size(), out.c_str());
    return ok ? 0 : 1;
}
