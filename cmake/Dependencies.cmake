# Third-party libraries, each behind one imported target.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Network Concurrent Sql DBus Svg Test)
find_package(PkgConfig REQUIRED)
find_package(OpenMP REQUIRED COMPONENTS CXX)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(SQLite3 REQUIRED)
# Grapheme, word and sentence segments, the emoji property and strict date formats.
find_package(ICU REQUIRED COMPONENTS uc i18n)

pkg_check_modules(TESSERACT REQUIRED IMPORTED_TARGET tesseract lept)
# QR codes and barcodes (libzxing-dev ships a CMake config: ZXing::ZXing).
find_package(ZXing 1.4 REQUIRED)
pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)

# Debian's core/imgproc packages ship no CMake config; only libopencv-dev does, and it is huge.
find_package(OpenCV QUIET COMPONENTS core imgproc)
add_library(lumaveil_opencv INTERFACE)
if(OpenCV_FOUND)
  target_link_libraries(lumaveil_opencv INTERFACE opencv_core opencv_imgproc)
else()
  find_path(OPENCV_INCLUDE_DIR opencv2/core.hpp PATH_SUFFIXES opencv4 REQUIRED)
  find_library(OPENCV_CORE_LIB opencv_core REQUIRED)
  find_library(OPENCV_IMGPROC_LIB opencv_imgproc REQUIRED)
  target_include_directories(lumaveil_opencv SYSTEM INTERFACE ${OPENCV_INCLUDE_DIR})
  target_link_libraries(lumaveil_opencv INTERFACE ${OPENCV_IMGPROC_LIB} ${OPENCV_CORE_LIB})
endif()

# The text-line detector runs on OpenCV's DNN module (libopencv-dnn-dev).
find_library(OPENCV_DNN_LIB opencv_dnn REQUIRED)
add_library(lumaveil_opencv_dnn INTERFACE)
target_link_libraries(lumaveil_opencv_dnn INTERFACE ${OPENCV_DNN_LIB} lumaveil_opencv)
if(NOT OpenCV_FOUND)
  target_include_directories(lumaveil_opencv_dnn SYSTEM INTERFACE ${OPENCV_INCLUDE_DIR})
endif()

# Line models and the reader runtime, installed by scripts/install-deps (git-ignored).
set(LUMAVEIL_RECOGNITION_DATA "${PROJECT_SOURCE_DIR}/.deps/recognition" CACHE PATH
    "Folder holding the line detector, the line reader and its runtime")
