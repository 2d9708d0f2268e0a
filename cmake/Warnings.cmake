# Warnings for our own targets; third-party headers come in as SYSTEM includes.
function(lumaveil_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
endfunction()

# Qt's headers dominate the build; each target compiles them once.
function(lumaveil_precompile target)
  target_precompile_headers(${target} PRIVATE
    <QColor> <QImage> <QObject> <QPointer> <QString> <QStringList> <QVariant> <QWidget>
    <functional> <memory> <optional> <vector>)
endfunction()
