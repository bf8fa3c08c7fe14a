// SPDX-License-Identifier: MIT
#pragma once

#include "ScratchDir.h"
#include "cli/Cli.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace lumigal::cli {

/// What one run of the front end gave back.
struct CliResult {
    int Code;
    std::string Out;
    std::string Err;
};

/// Runs the front end in a scratch directory holding a copy of the sample folder as "samples";
/// the user's settings file is config/Lumigal.Ini of the scratch directory.
class CliFixture {
protected:
    CliFixture()
    {
        std::filesystem::copy(LUMIGAL_SAMPLES_DIR, m_samples, std::filesystem::copy_options::recursive);
        m_env.WorkingDir = m_dir.root();
        m_env.DefaultSettingsFile = m_dir.path("config/Lumigal.Ini");
    }

    /// Runs the front end with args, its output and errors caught in strings.
    CliResult run(const std::vector<std::string>& args) const
    {
        std::ostringstream out;
        std::ostringstream err;
        const int code = runCli(args, out, err, m_env);
        return { code, out.str(), err.str() };
    }

    lumigal::test::ScratchDir m_dir;
    const std::string m_samples = m_dir.path("samples");
    CliEnvironment m_env;
};

} // namespace lumigal::cli
