/*
 * Builds and takes down the world a message window needs, and drives the window through time.
 * SetUp writes a texture archive of generated sheets and animation files into a temporary game
 * tree, points the file managers at it, creates the settings, flags, glossary and object manager,
 * and loads the box last, as it draws on them. The helpers then step the clock with the box or
 * rebuild it with some animations withheld.
 */
#include "textbox/TextBoxFixture.h"

#include <cstdlib>
#include <fstream>

#include "objfiles/objfiles.h"
#include "parts/Animator.h"
#include "platform/image.h"
#include "platform/mbcs.h"
#include "rpdpack/rpdpack.h"

namespace textboxtest {

namespace {

// ShownAnimation turns a frame time back into one of these names. AnimationMs gives 40 to names it
// does not list, so a new name needs its own time there.
const char* const kAnimations[] = {"sam_00", "sam_02", "sam_03", "sam_04"};

}  // namespace

void TextBoxTest::SetUp() {
    ControlTest::SetUp();
    // A skip or fatal failure in the base SetUp does not end this function, so it must stop here
    // itself.
    if (IsSkipped() || HasFatalFailure()) return;
    // The shared sounds (the click sound among them), and a texture archive of our own.
    folder = controltest::MakeGameTree("hlc-textbox", {"sound.rpd"});
    ASSERT_FALSE(folder.empty());
    std::vector<rpdpack::Entry> textures;
    textures.push_back({"texture/adv/adv_a00.png", controltest::SheetPng(1000, 576)});
    textures.push_back({"texture/animation/sam.png", controltest::SheetPng(64, 32)});
    for (const char* name : kAnimations) {
        objfiles::FrmFile frm;
        frm.image = "sam.png";
        frm.sheetWidth = 64;
        frm.sheetHeight = 32;
        frm.cellWidth = frm.cellHeight = 32;
        // Two frames fill the 64-pixel sheet, and both last the time that identifies the
        // animation.
        frm.frames = {{AnimationMs(name), 0}, {AnimationMs(name), 0}};
        textures.push_back({std::string("texture/animation/") + name + ".frm", objfiles::WriteFrm(frm)});
    }
    {
        const std::vector<std::uint8_t> image = rpdpack::Build(textures);
        // The block closes the stream, so the archive is completely on disk before Load reads it
        // below.
        std::ofstream out(folder / "Resource" / "texture.rpd", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    }
    // The old manager goes before the new one is made, so the two do not exist together.
    archives.reset();
    files = std::make_unique<IO::FileManager>(*platform::mbcs::FromUtf8((folder / "bin" / "HLC").string()));
    archives = std::make_unique<IO::PackedFileManager>();
    archives->Load(files->GetPath(IO::FolderKind::Resource));

    preference = std::make_unique<Variable::Preference>();
    preference->MessageSpeed = 2;
    Variable::SystemVariableManager::SetGlossaryIds(Tips::TipsManager::Ids());
    systemVariables = std::make_unique<Variable::SystemVariableManager>();
    systemVariables->ResetSystemVariables();
    tips = std::make_unique<Tips::TipsManager>();
    objects = std::make_unique<Parts::ObjectManager>();
    Parts::ObjectManager::SetCurrent(objects.get());

    box = std::make_unique<Parts::TextBox>();
    box->SetFontKey("メイリオ22白");
    box->SetConductor(&fields);
    box->SetTipsBox(&popup);
    box->Load();
}

void TextBoxTest::TearDown() {
    // The box goes first, because it points at the popup and the shared fields and was built over
    // the objects released after it.
    box.reset();
    popup.Unload();
    Parts::ObjectManager::SetCurrent(nullptr);
    objects.reset();
    tips.reset();
    systemVariables.reset();
    preference.reset();
    missingAnimations.reset();
    // With an error code, a folder that cannot be removed does not throw out of TearDown.
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    ControlTest::TearDown();
}

void TextBoxTest::AddLetters(int count, const std::string& character) {
    for (int i = 0; i < count; ++i) box->AppendLetter(character);
}

void TextBoxTest::Advance(int ms) {
    // A time that is not a multiple of 10 is rounded up: 15 ms makes two steps.
    for (int t = 0; t < ms; t += 10) {
        clock.Advance(10);
        box->Update();
    }
}

void TextBoxTest::Rebuild(const std::set<std::string>& missing) {
    Parts::Resources::Overrides overrides;
    // The set is captured by value, since the callback outlives this call.
    overrides.readResource = [missing](const std::string& path, std::vector<std::uint8_t>& out) {
        for (const std::string& name : missing)
            if (path.find(name + ".frm") != std::string::npos) return false;
        const auto* packed = IO::PackedFileManager::GetInstance();
        return packed && packed->ReadFile(path, out);
    };
    missingAnimations.reset();  // the overrides nest: the last made must go first
    missingAnimations = std::make_unique<Parts::Resources::ScopedOverrides>(std::move(overrides));
    box->Unload();
    box->Load();
}

std::string TextBoxTest::ShownAnimation() const {
    const Parts::TextBoxOrnamental& o = box->GetOrnament();
    const int index = o.GetCurrentIndex();
    if (!o.GetAnimate() || index < 0 || index >= static_cast<int>(o.GetAnimations().size())) return "";
    const int ms = o.GetAnimations()[static_cast<std::size_t>(index)]->GetFrameTimes().at(0);
    for (const char* name : kAnimations)
        if (AnimationMs(name) == ms) return name;
    return "?";
}

}  // namespace textboxtest
