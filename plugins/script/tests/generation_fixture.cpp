#include "generation_fixture.h"

#include "lua50/lua50.h"
#include "paths.h"
#include "script_classes.h"

namespace tessary_test {

void GenerationTest::SetUp() {
    EngineTest::SetUp();
    qv::CreateFolders(temp / "album");
    run.Host = &host;
    run.Folder = temp.path() + "/";
    ASSERT_TRUE(state->Protected([](lua_State* L) {
        tessary::RegisterGenerationClasses(L);
        tessary::RegisterAlbumGlobals(L);
        lua50::OpenBase(L);
        lua50::OpenString(L);
        lua50::OpenTable(L);
        lua50::OpenMath(L);
    }));
}

std::string GenerationTest::AddPicture(const std::string& file, const QImage& image, const char* format,
                                       const std::string& title, const std::string& description,
                                       const std::string& album) {
    QByteArray bytes = pixtest::EncodeWithQt(image, format);
    std::string path = temp / file;
    qvtest::WriteFile(path, std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
    host.AddPicture(title, description, album, path);
    run.PictureList.Clear();
    host.EnumImages(&run.PictureList);
    return path;
}

std::string GenerationTest::AddPictureBytes(const std::string& file, const std::string& bytes, const std::string& title) {
    std::string path = temp / file;
    qvtest::WriteFile(path, bytes);
    host.AddPicture(title, "", "", path);
    run.PictureList.Clear();
    host.EnumImages(&run.PictureList);
    return path;
}

QImage GenerationTest::AlbumPicture(const std::string& name) const {
    return QImage(QString::fromStdString(AlbumFile(name)));
}

}  // namespace tessary_test
