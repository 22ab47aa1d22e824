#include "generation_fixture.h"

#include "lua50/lua50.h"
#include "paths.h"
#include "script_classes.h"

namespace tessary_test {

void PictureHost::AddPictureFile(const std::string& path, const std::string& title, const std::string& description,
                                 const std::string& album) {
    AddPicture(title, description, album);
    paths_[count_++] = path;
}

qv_string* PictureHost::GetImagePath(int index) {
    auto path = paths_.find(index);
    if (path == paths_.end()) return nullptr;
    imagePath_ = path->second.c_str();
    return &imagePath_;
}

IStream* PictureHost::CreateOutputStream(const qv_string& name) {
    qv::CreateFolders(qv::ParentFolder(GetOutputPath(name)->str()));
    return FakeHost::CreateOutputStream(name);
}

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
    host.AddPictureFile(path, title, description, album);
    run.PictureList.Clear();
    host.EnumImages(&run.PictureList);
    return path;
}

std::string GenerationTest::AddPictureBytes(const std::string& file, const std::string& bytes, const std::string& title) {
    std::string path = temp / file;
    qvtest::WriteFile(path, bytes);
    host.AddPictureFile(path, title);
    run.PictureList.Clear();
    host.EnumImages(&run.PictureList);
    return path;
}

QImage GenerationTest::AlbumPicture(const std::string& name) const {
    return QImage(QString::fromStdString(AlbumFile(name)));
}

}  // namespace tessary_test
