#pragma once
// A project over HPGL text written to a temporary file, with the default
// configuration and a recording host.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "config/ConfigControllerFacts.h"
#include "config/KonfigMessages.h"
#include "config/konfig.h"
#include "formats/HPGL.h"
#include "project/okno_plt.h"

namespace tresmont::test {

using Points = std::vector<TPoint>;

class ProjectFixture : public ::testing::Test {
 protected:
  ProjectFixture() {
    static int counter = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("tresmont_project_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    std::filesystem::create_directories(dir_);
    konfig_ = std::make_unique<TDlgkonfig>(dir_, facts_, messages_);
  }
  ~ProjectFixture() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::filesystem::path Write(const std::string& name, const std::string& text) {
    const auto p = dir_ / name;
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }

  // A fresh project loaded from text with the given settings. Unless plan_
  // is set, the work mode is one that builds no plan, so that the figures
  // are seen as they were read.
  std::unique_ptr<TMDIChild> LoadText(const std::string& hpgl, const ProjectSettings& s = {},
                                      uint8_t colour = 255) {
    auto prj = std::make_unique<TMDIChild>(*konfig_, host_);
    prj->ImportFileType = kFileHpgl;
    outcome_ = prj->Load(Write("drawing.plt", hpgl), colour, plan_ ? s : Unplanned(s));
    return prj;
  }

  static ProjectSettings Unplanned(ProjectSettings s = {}) {
    s.WorkMode = -1;
    return s;
  }

  static std::vector<Points> PointLists(const TMDIChild& prj) {
    std::vector<Points> out;
    for (int i = 0; i < prj.FigCount(); ++i) out.push_back(prj.Fig(i).p);
    return out;
  }

  std::filesystem::path dir_;
  NoControllerFacts facts_;
  RecordedKonfigMessages messages_;
  std::unique_ptr<TDlgkonfig> konfig_;
  RecordedProjectHost host_;
  LoadOutcome outcome_ = LoadOutcome::Empty;
  bool plan_ = false;
};

}  // namespace tresmont::test
