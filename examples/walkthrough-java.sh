#!/usr/bin/env bash
# The Java walk-through, with the jar of the Linux build (build/linux by default, or the build
# folder given as argument):
# - compiles examples/java/walkthrough (a named package) for Java 8 against the jar and runs it
#   with nothing but the jar and the classes on the class path: the jar loads its own library;
# - installs the Maven artifacts into a local repository of its own (build/maven-repo), then
#   builds and tests the Maven project examples/maven against them.
# Maven runs offline from the repository that Debian's packages install (settings-debian.xml).
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
out=$top/${1:-build/linux}/out
jar=$out/Duz64Izu221.jar

for library in linux-x86-64/libDuz64Izu221.so windows-x86-64/Duz64Izu221.dll \
               windows-x86-64/Duz64Izu221RegistryJni.dll; do
  if ! jar tf "$jar" | grep -qx "vormak/kelbry/zud/zudl/native/$library"; then
    echo "walkthrough-java.sh: $jar lacks $library (build the windows preset, then the linux one)" >&2
    exit 1
  fi
done

classes=$top/build/walkthrough-java
rm -rf "$classes"
javac --release 8 -Xlint:all -Werror -d "$classes" -cp "$jar" examples/java/walkthrough/Walkthrough.java
java -cp "$jar:$classes" walkthrough.Walkthrough

echo "== Java, Maven"
maven=(mvn -B -o --no-transfer-progress -Dstyle.color=never -Daether.offline.protocols=file
       -s "$top/examples/maven/settings-debian.xml" -Dmaven.repo.local="$top/build/maven-repo")
"${maven[@]}" -q install:install-file -Dfile="$jar" -Dsources="$out/Duz64Izu221-sources.jar" \
  -Djavadoc="$out/Duz64Izu221-javadoc.jar" -DpomFile="$out/Duz64Izu221.pom"
"${maven[@]}" -q install:install-file -Dfile="$out/duz64izu221-junit5.jar" \
  -DpomFile="$out/duz64izu221-junit5.pom"
project=$top/build/walkthrough-maven
rm -rf "$project"
cp -r examples/maven "$project"
"${maven[@]}" -f "$project/pom.xml" test
