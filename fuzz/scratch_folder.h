// A fresh temporary folder for the fuzz targets that read files, made on first
// use and removed when the process ends normally.
#pragma once

#include <filesystem>

const std::filesystem::path& ScratchFolder();
